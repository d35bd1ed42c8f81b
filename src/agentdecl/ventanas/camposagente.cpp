/*
 * Builds the shared C.U.I.T./year/month widgets and the read-only due-date box of the agent
 * windows, and supplies the exit checks run when each field is left. Each check returns true only
 * when its field holds a complete, valid value. Invalid values are reported and marked; empty ones
 * return false quietly so the caller can wait.
 */
#include "agentdecl/ventanas/camposagente.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "agents/retenciones.h"
#include "common/errores.h"
#include "common/importes.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"

namespace rvx {

CamposAgente ArmarCamposAgente(QWidget* ventana) {
    CamposAgente c;
    c.cuit = Campo(ventana, "msknCuit", 0, QStringLiteral("99-99999999-9"));
    c.seleccionar = BotonSelector(ventana, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    c.nombre = Visor(ventana, "lblcRazSoc", 30);
    c.anio = Campo(ventana, "mskAno", 0, QStringLiteral("9999"));
    c.mes = Campo(ventana, "mskMes", 0, QStringLiteral("99"));
    c.cuadricula = new QGridLayout;
    c.cuadricula->addWidget(Rotulo(ventana, QStringLiteral("C.U.I.T."), "lblCuit", c.cuit), 0, 0);
    // The C.U.I.T. field, selector button and name share one row spanning three columns. The year,
    // month label and month share the second row.
    c.cuadricula->addLayout(Fila({c.cuit, c.seleccionar, c.nombre}), 0, 1, 1, 3);
    c.cuadricula->addWidget(Rotulo(ventana, QStringLiteral("Año:"), "lblAno", c.anio), 1, 0);
    c.cuadricula->addLayout(Fila({c.anio, Rotulo(ventana, QStringLiteral("Mes:"), "lblMes", c.mes), c.mes}), 1, 1);
    return c;
}

CuadroVencimiento ArmarVencimiento(QWidget* ventana, const char* nombreCampo) {
    CuadroVencimiento v;
    v.cuadro = new QGroupBox(QStringLiteral("Fecha de Vencimiento:"), ventana);
    v.fecha = new CampoFecha(v.cuadro, nombreCampo);
    // The due date is read-only; it is shown, not typed.
    v.fecha->setReadOnly(true);
    v.cuadro->setLayout(Fila({Rotulo(v.cuadro, QStringLiteral("Fecha:"), "lblFecha", v.fecha), v.fecha}));
    return v;
}

bool SalirCuitAgente(QWidget* ventana, QLineEdit* cuit, QLabel* nombre) {
    const QString digitos = padron::digitos(cuit->text());
    // Fewer or more than eleven digits means the field is incomplete, so this returns false with
    // no message.
    if (digitos.size() != 11) return false;
    if (!ValidarCuit(digitos)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, ventana->windowTitle());
        SenalarError(cuit);
        return false;
    }
    ManejadorEstandar m(ventana->windowTitle(), QStringLiteral("msknCuit"));
    // The name lookup runs inside ManejadorEstandar, with the window title and field name as
    // context. An unknown C.U.I.T. leaves the label empty but still returns true.
    m.paso([&] { nombre->setText(retenciones::NombreContribuyente(bd(), Cuit(digitos.toLongLong())).value_or(QString())); });
    return true;
}

bool SalirAnioAgente(QLineEdit* anio) {
    const QString digitos = padron::digitos(anio->text());
    if (digitos.isEmpty()) return false;
    // Any one to three digits are rejected as an incomplete year; four digits pass without a range
    // check.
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
    // A valid month is rewritten with two digits, so "3" becomes "03".
    AsignarTextoMascara(mes, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return true;
}

bool ElegirAgente(QWidget* ventana, QLineEdit* cuit, QLabel* nombre) {
    // If a selector is already open as a child of this window, nothing is cleared and false is
    // returned.
    if (ventana->findChild<frmPContribuyentes*>()) return false;
    AsignarTextoMascara(cuit, QString());
    nombre->clear();
    frmPContribuyentes selector(ventana);
    selector.setTipoContribuyente(0);
    selector.exec();
    // The fields are cleared before the modal selector opens, so a cancelled choice leaves them
    // empty; the result is whatever LeerContribuyente reports.
    return LeerContribuyente(cuit, nombre);
}

}  // namespace rvx
