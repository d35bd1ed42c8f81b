/*
 * Closes a declared month for one agent. The user picks a CUIT, a year, a month and at least one
 * of retentions, perceptions or payments on account. armar wires one event filter onto the dialog
 * and every child, so a selector request from any field opens the taxpayer picker. salirCampo
 * checks each field as it is left and fills in the business name once a full CUIT is typed.
 * aceptar checks everything again, asks for confirmation, runs CerrarPeriodo under a wait cursor
 * and shows the resulting counts.
 */
#include "agents/ventanas/frmP450.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "agents/cierre.h"
#include "agents/retenciones.h"
#include "common/errores.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/pedidoselector.h"
#include "common/ventanas/lectores.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace cierre;

// Passes the object name, the closing title and help topic 11 to Dialogo, then builds every
// widget.
frmP450::frmP450(QWidget* padre) : Dialogo(QStringLiteral("frmP450"), kTituloCierre, kTemaAyuda, padre) { armar(); }

void frmP450::armar() {
    auto* capa = new QVBoxLayout(this);
    msknCuit_ = Campo(this, "msknCuit", 0, QStringLiteral("99-99999999-9"));
    cmdSeleccionar_ = BotonSelector(this, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    lblcRazSoc_ = Visor(this, "lblcRazSoc", 30);
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("C.U.I.T."), "lblCuit", msknCuit_), msknCuit_, cmdSeleccionar_, lblcRazSoc_}));
    mskAno_ = Campo(this, "mskAno", 0, QStringLiteral("9999"));
    mskMes_ = Campo(this, "mskMes", 0, QStringLiteral("99"));
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("Año:"), "lblAno", mskAno_), mskAno_, Rotulo(this, QStringLiteral("Mes:"), "lblMes", mskMes_),
                          mskMes_}));
    fraTipo_ = new QGroupBox(QStringLiteral("Tipo de Cierre:"), this);
    fraTipo_->setObjectName(QStringLiteral("fraTipo"));
    chkRetenciones_ = new QCheckBox(QStringLiteral("&Retenciones"), fraTipo_);
    chkRetenciones_->setObjectName(QStringLiteral("chkRetenciones"));
    chkPercepciones_ = new QCheckBox(QStringLiteral("&Percepciones"), fraTipo_);
    chkPercepciones_->setObjectName(QStringLiteral("chkPercepciones"));
    chkPagos_ = new QCheckBox(QStringLiteral("Pa&gos a Cuenta"), fraTipo_);
    chkPagos_->setObjectName(QStringLiteral("chkPagos"));
    fraTipo_->setLayout(Fila({chkRetenciones_, chkPercepciones_, chkPagos_}));
    capa->addWidget(fraTipo_);
    auto* cmdAceptar = Boton(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    capa->addLayout(Fila({cmdAceptar, botonAyuda(this, "cmdAyuda"), botonSalir(this, "cmdSalir")}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Any edit to the CUIT drops the shown name, so a name never stays next to a different number;
    // salirCampo fills it in again.
    connect(msknCuit_, &QLineEdit::textChanged, lblcRazSoc_, &QLabel::clear);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmP450::aceptar);
    // The dialog itself is filtered as well as each child that exists right now; widgets created
    // after this loop are not covered.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool frmP450::eventFilter(QObject* objeto, QEvent* evento) {
    // Returning true consumes the event, so the field never receives the key or click that asked
    // for the picker.
    if (PideSelector(objeto, evento, cmdSeleccionar_)) {
        selectorContribuyentes();
        return true;
    }
    return Dialogo::eventFilter(objeto, evento);
}

// Shows the message as critical first, then marks the offending field through SenalarError.
void frmP450::error(QWidget* campo, const QString& texto, const QString& titulo) {
    mostrarMensaje(texto, Icono::Critico, Botones::Aceptar, titulo);
    SenalarError(campo);
}

void frmP450::salirCampo(QWidget* campo, QWidget*) {
    auto* linea = qobject_cast<QLineEdit*>(campo);
    if (!linea) return;
    const QString digitos = padron::digitos(linea->text());
    // Only a complete 11-digit number is checked, so a half-typed CUIT passes silently. The name
    // lookup runs inside ManejadorEstandar, and an unknown taxpayer leaves the label empty.
    if (campo == msknCuit_ && digitos.size() == 11) {
        if (!ValidarCuit(digitos)) return error(msknCuit_, kCuitInvalido, windowTitle());
        ManejadorEstandar m(windowTitle(), QStringLiteral("msknCuit"));
        m.paso([&] { lblcRazSoc_->setText(retenciones::NombreContribuyente(bd(), Cuit(digitos.toLongLong())).value_or(QString())); });
    } else if (campo == mskAno_ && !digitos.isEmpty() && digitos.size() < 4) {
        error(mskAno_, QStringLiteral("Año inválido."), QStringLiteral("Error"));
    } else if (campo == mskMes_ && !digitos.isEmpty() && (digitos.toInt() < 1 || digitos.toInt() > 12)) {
        error(mskMes_, QStringLiteral("Mes inválido."), QStringLiteral("Error"));
    }
}

void frmP450::selectorContribuyentes() {
    // Returns if a picker is already open as a child, so a second one is never stacked on top.
    if (findChild<frmPContribuyentes*>()) return;
    // The CUIT and name are emptied before the picker opens, so they end up holding either the
    // chosen taxpayer or nothing.
    AsignarTextoMascara(msknCuit_, QString());
    lblcRazSoc_->clear();
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    // Focus goes back to the CUIT only when LeerContribuyente reports that a taxpayer was taken
    // from the picker.
    if (LeerContribuyente(msknCuit_, lblcRazSoc_)) msknCuit_->setFocus();
}

// The checks run top-down and stop at the first failure. The CUIT must validate, the year must be
// non-empty and the month must be 1 to 12; the year's length is only checked in salirCampo.
void frmP450::aceptar() {
    const QString cuit = padron::digitos(msknCuit_->text());
    const QString anio = padron::digitos(mskAno_->text());
    const QString mes = padron::digitos(mskMes_->text());
    if (!ValidarCuit(cuit)) return error(msknCuit_, QStringLiteral("C.U.I.T. Inválido."), windowTitle());
    if (anio.isEmpty()) return error(mskAno_, QStringLiteral("Año Inválido."), windowTitle());
    if (mes.isEmpty() || mes.toInt() < 1 || mes.toInt() > 12) return error(mskMes_, QStringLiteral("Mes Inválido."), windowTitle());
    // The three flags follow the checkbox order: retentions, perceptions, payments on account.
    const Clases clases{chkRetenciones_->isChecked(), chkPercepciones_->isChecked(), chkPagos_->isChecked()};
    if (!clases.alguna()) return error(fraTipo_, QStringLiteral("Tipo de cierre inválido."), windowTitle());
    // Any answer other than Si leaves the database untouched.
    if (mostrarMensaje(TextoConfirmacion(clases, anio.toInt(), mes.toInt()), Icono::Pregunta, Botones::SiNo, QStringLiteral("Confirmación")) != Si)
        return;
    Conteos c;
    {
        // The wait cursor lives only in this block, so it is gone before the result message
        // appears.
        const CursorEspera espera;
        c = CerrarPeriodo(bd(), Cuit(cuit.toLongLong()), anio.toInt(), mes.toInt(), clases);
    }
    mostrarMensaje(TextoResultado(c), Icono::Informacion, Botones::Aceptar, windowTitle());
}

}  // namespace rvx
