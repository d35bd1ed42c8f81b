#pragma once
// El cierre de un período del agente: borra las retenciones (anuladas incluidas), las percepciones y
// los pagos a cuenta de un mes, cada clase en su propia transacción (o todo o nada). UltRet no cambia.
// Sin widgets: la ventana frmP450 y la orden "cerrar-periodo".
#include <QString>

#include "common/importes.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::cierre {

extern const QString kTituloCierre;  // "Cierre de Períodos"

struct Clases {
    bool retenciones = false;
    bool percepciones = false;
    bool pagos = false;
    bool alguna() const { return retenciones || percepciones || pagos; }
};

struct Conteos {
    int retenciones = 0;
    int percepciones = 0;
    int pagos = 0;
    bool completo = true;  // false si alguna clase falló y quedó como estaba
};

// El texto de la confirmación, con las clases marcadas en su orden.
QString TextoConfirmacion(const Clases& clases, int anio, int mes);
// "Se eliminaron:" con las tres cuentas.
QString TextoResultado(const Conteos& c);

// Borra las filas del agente del mes para cada clase marcada. Una clase que falla avisa cada error
// ("Número de error: ", su descripción y el nombre de la operación), deja sus filas y cuenta 0; las
// demás siguen.
Conteos CerrarPeriodo(BaseDatos& bd, Cuit agente, int anio, int mes, const Clases& clases);

}  // namespace rvx::cierre
