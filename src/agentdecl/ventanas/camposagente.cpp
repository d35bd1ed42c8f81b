#include "agentdecl/ventanas/camposagente.h"

#include <QLabel>
#include <QLineEdit>

#include "agents/retenciones.h"
#include "common/errores.h"
#include "common/importes.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"

namespace rvx {

bool SalirCuitAgente(QWidget* ventana, QLineEdit* cuit, QLabel* nombre) {
    const QString digitos = padron::digitos(cuit->text());
    if (digitos.size() != 11) return false;
    if (!ValidarCuit(digitos)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, ventana->windowTitle());
        SenalarError(cuit);
        return false;
    }
    ManejadorEstandar m(ventana->windowTitle(), QStringLiteral("msknCuit"));
    m.paso([&] { nombre->setText(retenciones::NombreContribuyente(bd(), Cuit(digitos.toLongLong())).value_or(QString())); });
    return true;
}

bool SalirAnioAgente(QLineEdit* anio) {
    const QString digitos = padron::digitos(anio->text());
    if (digitos.isEmpty()) return false;
    if (digitos.size() < 4) {
        mostrarMensaje(QStringLiteral("Año inválido."), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        SenalarError(anio);
        return false;
    }
    return true;
}

bool SalirMesAgente(QLineEdit* mes) {
    const QString digitos = padron::digitos(mes->text());
    if (digitos.isEmpty()) return false;
    const int n = digitos.toInt();
    if (n < 1 || n > 12) {
        mostrarMensaje(QStringLiteral("Mes inválido."), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        SenalarError(mes);
        return false;
    }
    AsignarTextoMascara(mes, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return true;
}

bool ElegirAgente(QWidget* ventana, QLineEdit* cuit, QLabel* nombre) {
    if (ventana->findChild<frmPContribuyentes*>()) return false;
    AsignarTextoMascara(cuit, QString());
    nombre->clear();
    frmPContribuyentes selector(ventana);
    selector.setTipoContribuyente(0);
    selector.exec();
    return LeerContribuyente(cuit, nombre);
}

}  // namespace rvx
