#pragma once
// Declaración jurada mensual del agente de retención (formulario S.I. 2211): totales del mes sobre
// los certificados, la consulta Q320Prev con una línea por concepto y tasa (el concepto por tonelada
// en una sola), la declaración en cero cuando no hubo retenciones, el PDF417 de 296 caracteres y la
// impresión con sus dos copias. Sin widgets: la ventana frmP320 y la orden "imprimir ddjj-retencion".
#include <QList>

#include "agentdecl/ddjjagente.h"

namespace rvx::ddjjretencion {

extern const ddjjagente::TipoDDJJ kDDJJRetencion;

struct Totales {
    double impuesto = 0;
    double adicional = 0;
    double retenciones = 0;  // lo ya pagado con certificados S.I. 2213 (estado "B")
    double pagoACuenta = 0;
    double total = 0;        // nunca negativo
};
// Los totales del mes de las retenciones no anuladas del agente.
Totales CalcularTotales(BaseDatos& bd, Cuit cuit, int anio, int mes, double pagoACuenta);

// Los 296 caracteres del PDF417 (la tasa de cada línea es nCantUnit).
QString TextoPDF417(const ddjjagente::DatosDDJJ& d, const QList<ddjjagente::LineaDDJJ>& lineas, const Totales& t);

// Arma Q320Prev y Q320, el PDF417 y las copias; en papel registra el período. Con más de diez
// líneas avisa y no imprime; sin retenciones avisa e imprime la declaración en cero. false si no
// salió todo (el motivo ya se avisó, o el error de la salida queda en "error").
bool ImprimirDDJJRetencion(BaseDatos& bd, ddjjagente::DatosDDJJ d, SalidaCopias& salida, ErrorInforme* error = nullptr);

}  // namespace rvx::ddjjretencion
