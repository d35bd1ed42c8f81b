/*
 * Builds and runs the agents' sworn-declaration dialog. Leaving the C.U.I.T., year or month checks
 * that field through the shared agent-field helpers. When the check passes, the due date is
 * recalculated from the database; leaving the month can also fill the paid-on-account amount for
 * primary-production types. datosPantalla gathers the screen into a DatosDDJJ. ValidarTodo checks
 * the raw fields and marks the one that fails, and imprimir then passes the data to the print
 * function given by the subclass.
 */
#include "agentdecl/ventanas/dialogoddjjagente.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "agentdecl/ventanas/camposagente.h"
#include "agents/retenciones.h"
#include "common/errores.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/pedidoselector.h"
#include "common/ventanas/salidaventana.h"
#include "core/configuracion.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace ddjjagente;

// tipo_ is held by reference, so the TipoDDJJ passed in must outlive the dialog. The widgets,
// connections and event filters are all in place before the dialog can be shown.
DialogoDDJJAgente::DialogoDDJJAgente(const QString& nombre, const TipoDDJJ& tipo, int temaAyuda, Impresion imprimir, QWidget* padre)
    : Dialogo(nombre, tipo.titulo, temaAyuda, padre), tipo_(tipo), imprimir_(std::move(imprimir)) {
    armar();
}

void DialogoDDJJAgente::armar() {
    auto* capa = new QVBoxLayout(this);
    campos_ = ArmarCamposAgente(this);
    capa->addLayout(campos_.cuadricula);

    auto* fila = new QHBoxLayout;
    const CuadroVencimiento venc = ArmarVencimiento(this, "fudFechaVenc");
    fudFechaVenc_ = venc.fecha;
    // NoFocus keeps tabbing off the due date, which only calcularVencimiento fills.
    fudFechaVenc_->setFocusPolicy(Qt::NoFocus);
    fila->addWidget(venc.cuadro);
    auto* fraDDJJ = new QGroupBox(QStringLiteral("DDJJ"), this);
    fraDDJJ->setObjectName(QStringLiteral("fraDDJJ"));
    optOriginal_ = new QRadioButton(QStringLiteral("Original"), fraDDJJ);
    optRectificativa_ = new QRadioButton(QStringLiteral("Rectificativa"), fraDDJJ);
    // Las dos opciones son el arreglo optDDJJ: índice 0 y 1.
    for (auto* o : {optOriginal_, optRectificativa_}) o->setObjectName(QStringLiteral("optDDJJ"));
    optOriginal_->setProperty("indice", 0);
    optRectificativa_->setProperty("indice", 1);
    // Original is the default, so datosPantalla reports rectificativa as false until the other
    // option is picked.
    optOriginal_->setChecked(true);
    fraDDJJ->setLayout(Fila({optOriginal_, optRectificativa_}));
    fila->addWidget(fraDDJJ);
    capa->addLayout(fila);

    txtPagoACuenta_ = Campo(this, "txtPagoACuenta", 14);
    txtPagoACuenta_->setAlignment(Qt::AlignRight);
    FiltroTeclaDecimal::instalar(txtPagoACuenta_);
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("Pagado a Cuenta:"), "lblPagoACuenta", txtPagoACuenta_), txtPagoACuenta_}));

    auto* fraCheque = new QGroupBox(QStringLiteral("Datos del cheque"), this);
    fraCheque->setObjectName(QStringLiteral("fraCheque"));
    mskNo_ = Campo(fraCheque, "mskNo", 10);
    mskBanco_ = Campo(fraCheque, "mskBanco", 10);
    fudFecha_ = new CampoFecha(fraCheque, "fudFecha");
    mskLocalidad_ = Campo(fraCheque, "mskLocalidad", 15);
    auto* gc = new QGridLayout(fraCheque);
    RotuloYCampo(gc, 0, 0, QStringLiteral("&Nº:"), "lblNo", mskNo_);
    RotuloYCampo(gc, 0, 2, QStringLiteral("&Banco:"), "lblBanco", mskBanco_);
    RotuloYCampo(gc, 1, 0, QStringLiteral("&Fecha:"), "lblFechaCheque", fudFecha_);
    RotuloYCampo(gc, 1, 2, QStringLiteral("Lo&calidad:"), "lblLocalidad", mskLocalidad_);
    capa->addWidget(fraCheque);

    cmdImprimir_ = Boton(this, "cmdImprimir", QStringLiteral("&Imprimir"));
    cmdVistaPrevia_ = Boton(this, "cmdVistaPrevia", QStringLiteral("&Vista Previa"));
    auto* cmdAyuda = botonAyuda(this, "cmdAyuda");
    cmdSalir_ = botonSalir(this, "cmdSalir");
    capa->addLayout(Fila({cmdImprimir_, cmdVistaPrevia_, cmdAyuda, cmdSalir_}));
    sbrMsg_ = new QStatusBar(this);
    sbrMsg_->setObjectName(QStringLiteral("sbrMsg"));
    sbrMsg_->setSizeGripEnabled(false);
    capa->addWidget(sbrMsg_);
    // SetFixedSize makes the dialog take its layout's size hint and stops the user from resizing
    // it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // El pagado a cuenta y el cheque antes que original o rectificativa.
    QWidget* orden[] = {campos_.mes, txtPagoACuenta_, mskNo_, mskBanco_, fudFecha_, mskLocalidad_, optOriginal_, optRectificativa_};
    // Each call links one entry to the next, and i + 1 < size stops one short so orden[i + 1]
    // stays in range: eight entries give seven calls, from the month through the cheque fields to
    // the radio buttons.
    for (std::size_t i = 0; i + 1 < std::size(orden); ++i) setTabOrder(orden[i], orden[i + 1]);

    // Any edit to the C.U.I.T., even one digit, wipes the shown name, so a name only stays while
    // it belongs to the C.U.I.T. it was looked up for.
    connect(campos_.cuit, &QLineEdit::textChanged, campos_.nombre, &QLabel::clear);
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(cmdVistaPrevia_, &QPushButton::clicked, this, [this] { imprimir(true); });
    // The dialog and each child that exists at this point get the filter, so eventFilter sees the
    // events of every control built above; widgets created later are not covered.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // Starts the amount at the formatted zero, so the field is not blank before it is first
    // entered.
    txtPagoACuenta_->setText(FormatoImporte(0));
}

// A selector request for the selector button is consumed here (true stops it from reaching its
// target) and opens the selector; every other event goes to Dialogo's filter.
bool DialogoDDJJAgente::eventFilter(QObject* objeto, QEvent* evento) {
    if (PideSelector(objeto, evento, campos_.seleccionar)) {
        selectorContribuyentes();
        return true;
    }
    return Dialogo::eventFilter(objeto, evento);
}

// On entry the amount is rewritten in the plain 0.00 pattern and selected, so typing replaces it.
// For example, a value of 1234.5 shows as 1234.50, and text LeerImporte can't read becomes 0.00.
void DialogoDDJJAgente::entrarCampo(QWidget* campo) {
    if (campo == txtPagoACuenta_) {
        txtPagoACuenta_->setText(formatearNumero(LeerImporte(txtPagoACuenta_->text()).value_or(0), QStringLiteral("0.00")));
        txtPagoACuenta_->selectAll();
    }
}

// Leaving the amount puts it back in FormatoImporte form, the counterpart of entrarCampo. The
// destination widget is not used.
void DialogoDDJJAgente::salirCampo(QWidget* campo, QWidget*) {
    if (campo == campos_.cuit) {
        salirCuit();
    } else if (campo == campos_.anio) {
        salirAnio();
    } else if (campo == campos_.mes) {
        salirMes();
    } else if (campo == txtPagoACuenta_) {
        txtPagoACuenta_->setText(FormatoImporte(LeerImporte(txtPagoACuenta_->text()).value_or(0)));
    } else if (campo == fudFecha_ && !fudFecha_->valida()) {
        mostrarMensaje(QStringLiteral("Fecha inválida.\nel formato debe ser dd/mm/aaaa."), Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(fudFecha_);
    }
}

// Only a C.U.I.T. that SalirCuitAgente accepts triggers a new due date; an incomplete or wrong one
// leaves the date on screen unchanged.
void DialogoDDJJAgente::salirCuit() {
    if (SalirCuitAgente(this, campos_.cuit, campos_.nombre)) calcularVencimiento();
}

void DialogoDDJJAgente::salirAnio() {
    if (SalirAnioAgente(campos_.anio)) calcularVencimiento();
}

void DialogoDDJJAgente::salirMes() {
    // An empty or out-of-range month stops here, so neither the due date nor the paid amount
    // changes.
    if (!SalirMesAgente(campos_.mes)) return;
    calcularVencimiento();
    const DatosDDJJ d = datosPantalla();
    // The paid amount is looked up only for primary-production types with a C.U.I.T. and a
    // four-digit year. d.anio < 1000 rejects, for example, 999 or an empty year, which toInt turns
    // into 0.
    if (!tipo_.produccionPrimaria || d.cuit.vacio() || d.anio < 1000) return;
    // Lo que ya se pagó en los puestos de control de producción primaria; si ese archivo no se puede
    // leer, el importe se escribe a mano.
    ManejadorEstandar m(windowTitle(), QStringLiteral("ProduccionPrimaria"));
    // The amount found replaces whatever the user had typed.
    m.paso([&] {
        txtPagoACuenta_->setText(
            FormatoImporte(PagosProduccionPrimaria(leerPerfil(kSeccionPerfil, kClaveProduccion), d.cuit, d.anio, d.mes)));
    });
}

// The date is cleared before the checks, so a failed check or a lookup that doesn't complete
// leaves it empty rather than showing the date of an earlier agent or period.
void DialogoDDJJAgente::calcularVencimiento() {
    const DatosDDJJ d = datosPantalla();
    fudFechaVenc_->setFecha(QDate());
    // Needs a C.U.I.T. that passes ValidarCuit, while salirMes only needs a non-empty one; month
    // 13 or year 202 also stops here.
    if (!ValidarCuit(d.cuit.digitos()) || d.anio < 1000 || d.mes < 1 || d.mes > 12) return;
    ManejadorEstandar m(windowTitle(), QStringLiteral("BuscarVencimiento"));
    m.paso([&] { fudFechaVenc_->setFecha(VencimientoDDJJ(bd(), tipo_, d.cuit, d.anio, d.mes)); });
}

void DialogoDDJJAgente::selectorContribuyentes() {
    // If a selector is already a child of this dialog, a repeated request opens no second one.
    if (findChild<frmPContribuyentes*>()) return;
    // The date is cleared before the selector opens and recalculated only when an agent is chosen,
    // so cancelling leaves it empty.
    fudFechaVenc_->setFecha(QDate());
    if (ElegirAgente(this, campos_.cuit, campos_.nombre)) {
        // A newly chosen agent also clears the cheque date.
        fudFecha_->setFecha(QDate());
        calcularVencimiento();
        campos_.cuit->setFocus();
    }
}

// An unreadable C.U.I.T. becomes a default Cuit, and an unreadable year, month or amount becomes
// 0, so the result is always filled in; rejecting such values is ValidarTodo's job.
DatosDDJJ DialogoDDJJAgente::datosPantalla() const {
    DatosDDJJ d;
    d.cuit = Cuit::deTexto(campos_.cuit->text()).value_or(Cuit());
    d.razonSocial = campos_.nombre->text();
    d.anio = padron::digitos(campos_.anio->text()).toInt();
    d.mes = padron::digitos(campos_.mes->text()).toInt();
    d.vencimiento = fudFechaVenc_->fecha();
    d.pagoACuenta = LeerImporte(txtPagoACuenta_->text()).value_or(0);
    d.rectificativa = optRectificativa_->isChecked();
    d.cheque = mskNo_->text().trimmed();
    d.banco = mskBanco_->text().trimmed();
    d.fechaCheque = fudFecha_->fecha();
    d.localidad = mskLocalidad_->text().trimmed();
    return d;
}

// Works on raw digits and the optional amount rather than on datosPantalla, so ValidarDDJJ can
// tell an empty or unreadable field from a zero.
bool DialogoDDJJAgente::ValidarTodo() {
    const auto falla = ValidarDDJJ({padron::digitos(campos_.cuit->text()), padron::digitos(campos_.anio->text()), padron::digitos(campos_.mes->text()),
                                    fudFechaVenc_->fecha(), LeerImporte(txtPagoACuenta_->text())});
    if (!falla) {
        // With no cheque number, the bank, date and locality are cleared, so they never reach the
        // print without a number.
        if (mskNo_->text().trimmed().isEmpty()) {
            mskBanco_->clear();
            fudFecha_->setFecha(QDate());
            mskLocalidad_->clear();
        }
        return true;
    }
    mostrarMensaje(falla->texto, Icono::Critico, Botones::Aceptar, windowTitle());
    QWidget* campo = nullptr;
    // Each failing field kind is mapped to its control so SenalarError can mark it.
    switch (falla->campo) {
    case CampoDDJJ::Cuit: campo = campos_.cuit; break;
    case CampoDDJJ::Anio: campo = campos_.anio; break;
    case CampoDDJJ::Mes: campo = campos_.mes; break;
    case CampoDDJJ::Vencimiento: campo = fudFechaVenc_; break;
    case CampoDDJJ::PagoACuenta: campo = txtPagoACuenta_; break;
    }
    SenalarError(campo);
    return false;
}

void DialogoDDJJAgente::imprimir(bool vistaPrevia) {
    if (!ValidarTodo()) return;
    // The wait cursor lasts until the function returns; the status message is cleared once the
    // print function has run.
    const CursorEspera espera;
    sbrMsg_->showMessage(QStringLiteral("Generando Impresión..."));
    // vistaPrevia chooses between preview and printing for the output.
    SalidaVentana salida(vistaPrevia, this);
    imprimir_(bd(), datosPantalla(), salida);
    sbrMsg_->clearMessage();
}

}  // namespace rvx
