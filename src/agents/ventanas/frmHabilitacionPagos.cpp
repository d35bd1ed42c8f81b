/*
 * Shows an agent's enabling state for pagos a cuenta and lets it be switched on from a year and
 * month, or off. The agent's C.U.I.T. is typed or picked in the contributor selector. Leaving the
 * field with a valid number, or picking one, calls mostrarEstado, which reads the name and the
 * enabled period through the standard error handler. habilitar checks the fields, writes through
 * pagosacuenta, then refreshes the labels. Any edit of the C.U.I.T. clears both labels, so a name
 * or state is shown only for the number it was read for.
 */
#include "agents/ventanas/frmHabilitacionPagos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "agents/pagosacuenta.h"
#include "agents/retenciones.h"
#include "common/errores.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/pedidoselector.h"
#include "common/ventanas/lectores.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"

namespace rvx {

frmHabilitacionPagos::frmHabilitacionPagos(QWidget* padre)
    : Dialogo(QStringLiteral("frmHabilitacionPagos"), QStringLiteral("Habilitación de Pagos a Cuenta"), kTemaAyuda, padre) {
    auto* capa = new QVBoxLayout(this);
    msknCuit_ = Campo(this, "msknCuit", 0, QStringLiteral("99-99999999-9"));
    cmdSeleccionar_ = BotonSelector(this, "cmdSeleccionar", QStringLiteral("Seleccionar Agente (Ctrl+C)"));
    lblcRazSoc_ = Visor(this, "lblcRazSoc", 30);
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("C.U.I.T."), "lblCuit", msknCuit_), msknCuit_, cmdSeleccionar_, lblcRazSoc_}));
    mskAno_ = Campo(this, "mskAno", 0, QStringLiteral("9999"));
    mskMes_ = Campo(this, "mskMes", 0, QStringLiteral("99"));
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("Año:"), "lblAno", mskAno_), mskAno_, Rotulo(this, QStringLiteral("Mes:"), "lblMes", mskMes_),
                          mskMes_}));
    lblEstado_ = new QLabel(this);
    lblEstado_->setObjectName(QStringLiteral("lblEstado"));
    capa->addWidget(lblEstado_);
    auto* cmdHabilitar = Boton(this, "cmdHabilitar", QStringLiteral("&Habilitar"));
    auto* cmdDeshabilitar = Boton(this, "cmdDeshabilitar", QStringLiteral("&Deshabilitar"));
    capa->addLayout(Fila({cmdHabilitar, cmdDeshabilitar, botonAyuda(this, "cmdAyuda"), botonSalir(this, "cmdSalir")}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Both labels are emptied on every keystroke and filled again only by mostrarEstado.
    connect(msknCuit_, &QLineEdit::textChanged, lblcRazSoc_, &QLabel::clear);
    connect(msknCuit_, &QLineEdit::textChanged, lblEstado_, &QLabel::clear);
    connect(cmdHabilitar, &QPushButton::clicked, this, [this] { habilitar(true); });
    connect(cmdDeshabilitar, &QPushButton::clicked, this, [this] { habilitar(false); });
    // The filter goes on the dialog and on each child that exists now, so the selector request is
    // caught wherever the focus is; widgets created later are not filtered.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool frmHabilitacionPagos::eventFilter(QObject* objeto, QEvent* evento) {
    // When PideSelector recognises the request, the event is consumed so the widget does not also
    // handle it.
    if (PideSelector(objeto, evento, cmdSeleccionar_)) {
        selectorContribuyentes();
        return true;
    }
    return Dialogo::eventFilter(objeto, evento);
}

void frmHabilitacionPagos::salirCampo(QWidget* campo, QWidget*) {
    // Only the agent's C.U.I.T. reacts on leave; with fewer than 11 digits nothing is checked, so
    // a half-typed number is left quietly.
    if (campo != msknCuit_) return;
    const QString digitos = padron::digitos(msknCuit_->text());
    if (digitos.size() != 11) return;
    if (!ValidarCuit(digitos)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(msknCuit_);
        return;
    }
    mostrarEstado();
}

void frmHabilitacionPagos::mostrarEstado() {
    const Cuit cuit(padron::digitos(msknCuit_->text()).toLongLong());
    ManejadorEstandar m(windowTitle(), QStringLiteral("msknCuit"));
    m.paso([&] {
        // An unknown C.U.I.T. shows an empty name rather than an error.
        lblcRazSoc_->setText(retenciones::NombreContribuyente(bd(), cuit).value_or(QString()));
        const qint64 periodo = pagosacuenta::PeriodoPagosHabilitado(bd(), cuit);
        // The period is read as month × 10000 + year: 32024 gives 32024 / 10000 = 3, shown as
        // "03", and 32024 % 10000 = 2024, so "Habilitado desde 03/2024". A period of 0 means not
        // enabled.
        lblEstado_->setText(periodo ? QStringLiteral("Habilitado desde %1/%2").arg(periodo / 10000, 2, 10, QLatin1Char('0')).arg(periodo % 10000)
                                    : QStringLiteral("No habilitado"));
    });
}

void frmHabilitacionPagos::selectorContribuyentes() {
    // A second selector is not opened while one is already a child of this dialog.
    if (findChild<frmPContribuyentes*>()) return;
    // The field is emptied before the selector opens, so it stays empty if nothing is picked.
    AsignarTextoMascara(msknCuit_, QString());
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    // The state is read only when the selector handed back a contributor.
    if (LeerContribuyente(msknCuit_, lblcRazSoc_)) mostrarEstado();
}

void frmHabilitacionPagos::habilitar(bool si) {
    const QString cuit = padron::digitos(msknCuit_->text());
    const int anio = padron::digitos(mskAno_->text()).toInt();
    const int mes = padron::digitos(mskMes_->text()).toInt();
    auto error = [this](QWidget* w, const QString& texto) {
        mostrarMensaje(texto, Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(w);
    };
    // Disabling needs only a valid C.U.I.T.; year (1000–9999) and month (1–12) are checked only
    // when enabling.
    if (!ValidarCuit(cuit)) return error(msknCuit_, QStringLiteral("C.U.I.T. Inválido."));
    if (si && (anio < 1000 || anio > 9999)) return error(mskAno_, QStringLiteral("Año Inválido."));
    if (si && (mes < 1 || mes > 12)) return error(mskMes_, QStringLiteral("Mes Inválido."));
    bool hecho = false;
    // The label tells which button failed in the handler's error report.
    ManejadorEstandar m(windowTitle(), si ? QStringLiteral("cmdHabilitar") : QStringLiteral("cmdDeshabilitar"));
    // If the step fails, the handler has already reported it and the labels stay as they were.
    if (!m.paso([&] {
            hecho = si ? pagosacuenta::HabilitarPagos(bd(), Cuit(cuit.toLongLong()), anio, mes)
                       : pagosacuenta::DeshabilitarPagos(bd(), Cuit(cuit.toLongLong()));
        }))
        return;
    // A false result from pagosacuenta is reported as "not an agent", and the C.U.I.T. field is
    // marked.
    if (!hecho) return error(msknCuit_, QStringLiteral("El contribuyente no es agente."));
    mostrarEstado();
}

}  // namespace rvx
