/*
 * A window where a direct taxpayer's C.U.I.T. is typed or picked, its stored name and its legal
 * and real addresses are loaded into editable fields, and the new values are checked, saved and
 * printed. salirCuit reads the taxpayer with leerCambio and fills the fields. actualizar checks
 * the values with validarCambio, saves with grabarCambio only for a taxpayer that was found, then
 * locks the fields. imprimir works only while the fields are locked. cuit_, encontrado_ and
 * nombreAnterior_ are set by the read, used when saving and printing, and reset by limpiar.
 */
#include "registration/ventanas/frmP110C.h"

#include <QApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/salidaventana.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "register/contribuyentes.h"
#include "register/ventanas/bloquedomicilio.h"

namespace rvx {

using namespace inscripcion;

namespace {
constexpr int kTemaAyuda = 38;
}

frmP110C::frmP110C(QWidget* padre) : FormularioInscripcion(QStringLiteral("frmP110C"), kTituloCambio, kTemaAyuda, padre) {
    // Order matters: limpiar needs the widgets that armar creates, and terminarArmado must run
    // after both so its filter covers every control.
    armar();
    limpiar(true);
    terminarArmado();
}

void frmP110C::armar() {
    auto* cuerpo = new QVBoxLayout(this);
    cuerpo->setContentsMargins(10, 10, 10, 10);

    cuerpo->addWidget(armarMarcoContribuyente());

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtNombre_ = Campo(Frame1, "txtNombre", 30, QString(), 36);
    SoloMayusculas(txtNombre_);
    auto* f2 = new QHBoxLayout(Frame1);
    f2->addWidget(Rotulo(Frame1, QStringLiteral("Nuevo Nombre o Razón Social:"), "lblNombre", txtNombre_));
    f2->addWidget(txtNombre_);
    f2->addStretch(1);
    cuerpo->addWidget(Frame1);

    const QString titulos[] = {QStringLiteral("Nuevo Domicilio Legal / Fiscal"), QStringLiteral("Nuevo  Domicilio Real")};
    auto* domicilios = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* marco = new QGroupBox(titulos[i], this);
        marco->setObjectName(QStringLiteral("frmLegal(%1)").arg(i));
        BloqueDomicilio::Opciones o;
        o.selectorSiNoEsta = true;
        o.nombres = BloqueDomicilio::Opciones::Nombres::Cambio;
        // Block 0 holds the legal/fiscal address and block 1 the real address. Its index sets the
        // names that the tooltip lookups below search for.
        o.indice = i;
        domicilio_[std::size_t(i)] = new BloqueDomicilio(o, marco);
        (new QVBoxLayout(marco))->addWidget(domicilio_[std::size_t(i)]);
        domicilios->addWidget(marco);
    }
    // These tooltips name the real-address buttons (index 1), matching Ctrl+S and Ctrl+R in atajo.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("cmdSeleccionarCalle(1)"))) b->setToolTip(QStringLiteral("Seleccionar Calle (Ctrl+S)"));
    if (auto* b = findChild<QPushButton*>(QStringLiteral("cmdSeleccionarLocalidad(1)")))
        b->setToolTip(QStringLiteral("Seleccionar Localidad (Ctrl+R)"));
    cuerpo->addLayout(domicilios);

    auto* abajo = armarOrdenes(QStringLiteral("&Actualizar"), QStringLiteral("&Imprimir "), "cmdSalir");
    findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->setText(QStringLiteral("A&yuda"));
    abajo->insertStretch(0, 1);
    cuerpo->addLayout(abajo);
    setTabOrder(mskCuit_, txtNombre_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmP110C::atajo(int tecla) {
    // A and L act on the legal block, S and R on the real block. A picker opens only while its
    // field is enabled, but the key is consumed either way.
    const auto calle = [this](int i) {
        if (domicilio_[std::size_t(i)]->campoCalle()->isEnabled()) domicilio_[std::size_t(i)]->elegirCalle();
    };
    const auto localidad = [this](int i) {
        if (domicilio_[std::size_t(i)]->campoLocalidad()->isEnabled()) domicilio_[std::size_t(i)]->elegirLocalidad();
    };
    switch (tecla) {
    case Qt::Key_A: calle(0); return true;
    case Qt::Key_S: calle(1); return true;
    case Qt::Key_L: localidad(0); return true;
    case Qt::Key_R: localidad(1); return true;
    default: return false;
    }
}

void frmP110C::salirCampo(QWidget* campo, QWidget* destino) {
    // Moving to "..." does not read the taxpayer, because the selector loads one itself.
    if (campo == mskCuit_ && destino != cmdSeleccionar_) salirCuit();
}

void frmP110C::habilitarCampos(bool si) {
    txtNombre_->setEnabled(si);
    for (BloqueDomicilio* d : domicilio_)
        for (QWidget* w : d->findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w)) w->setEnabled(si);
}

void frmP110C::limpiar(bool cuitTambien) {
    // Without this flag, clearing the C.U.I.T. while a name is shown would fire the textChanged
    // handler and call limpiar(false) again from inside.
    limpiando_ = true;
    if (cuitTambien) AsignarTextoMascara(mskCuit_, QString());
    lblContribuyente_->clear();
    txtNombre_->clear();
    for (BloqueDomicilio* d : domicilio_) d->limpiar();
    habilitarCampos(true);
    cmdActualizar_->setEnabled(true);
    cmdImprimir_->setEnabled(false);
    // Dropping the found flag and the old name stops a later save from using the previous
    // taxpayer.
    encontrado_ = false;
    nombreAnterior_.clear();
    limpiando_ = false;
}

void frmP110C::salirCuit() {
    const QString numero = padron::digitos(mskCuit_->text());
    if (numero.isEmpty()) return;
    if (!ValidarCuit(numero)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, kTituloCambio);
        SenalarError(mskCuit_);
        return;
    }
    cuit_ = Cuit(numero.toLongLong());
    std::optional<CambioLeido> leido;
    ManejadorEstandar m(kTituloCambio, QStringLiteral("Leer8264Con"));
    // If the read step fails, the method returns with encontrado_ and the fields unchanged.
    if (!m.paso([&] { leido = leerCambio(bd(), cuit_); })) return;
    encontrado_ = leido.has_value();
    if (!leido) {
        mostrarMensaje(QStringLiteral("Contribuyente no encontrado."), Icono::Critico, Botones::Aceptar, kTituloCambio);
        SenalarError(mskCuit_);
        return;
    }
    // A name already on screen means the data was loaded, so leaving the C.U.I.T. again does not
    // overwrite what the user edited.
    if (!lblContribuyente_->text().isEmpty()) return;
    limpiando_ = true;
    txtNombre_->setText(leido->razonSocial);
    domicilio_[0]->mostrar(leido->legal);
    if (leido->real) domicilio_[1]->mostrar(*leido->real);
    else domicilio_[1]->limpiar();
    lblContribuyente_->setText(leido->razonSocialDirecto);
    // The old name kept for saving and printing is the direct taxpayer's name shown in the label,
    // not the razonSocial put into txtNombre_.
    nombreAnterior_ = leido->razonSocialDirecto;
    limpiando_ = false;
    habilitarCampos(true);
    cmdActualizar_->setEnabled(true);
    cmdImprimir_->setEnabled(false);
}

void frmP110C::selectorContribuyentes() {
    limpiar(true);
    elegirContribuyente();
    // Empties the label so the "already loaded" check in salirCuit passes and the chosen
    // taxpayer's data fills the fields.
    lblContribuyente_->clear();
    salirCuit();
    domicilio_[0]->campoCalle()->setFocus();
}

DomicilioEscrito frmP110C::escrito(int i) const {
    const BloqueDomicilio* d = domicilio_[std::size_t(i)];
    // A locality counts as written when its text contains at least one digit.
    return {d->datos(), !padron::digitos(d->campoLocalidad()->text()).isEmpty()};
}

void frmP110C::actualizar() {
    if (const auto falla = validarCambio(txtNombre_->text(), escrito(0), escrito(1))) {
        mostrarMensaje(falla->texto, falla->icono, Botones::Aceptar, falla->titulo);
        // falla->domicilio picks the block (0 legal, 1 real) whose field gets marked when the
        // failure is about a street or a locality.
        const BloqueDomicilio* d = domicilio_[std::size_t(falla->domicilio)];
        SenalarError(falla->campo == CampoCambio::Nombre  ? static_cast<QWidget*>(txtNombre_)
                     : falla->campo == CampoCambio::Calle ? d->campoNombreCalle()
                                                          : d->campoLocalidad());
        return;
    }
    // Without a found taxpayer nothing is saved. Print becomes available only when grabarCambio
    // returns true.
    if (encontrado_ && grabarCambio(bd(), cuit_, nombreAnterior_, txtNombre_->text(), escrito(0).datos, escrito(1).datos)) {
        cmdActualizar_->setEnabled(false);
        cmdImprimir_->setEnabled(true);
    }
    habilitarCampos(false);
}

void frmP110C::imprimir() {
    // txtNombre_ is disabled only by actualizar after the values pass validation, so this blocks
    // printing before that point.
    if (txtNombre_->isEnabled()) return;  // sólo después de grabar
    SalidaVentana salida(true, this);
    // Prints nombreAnterior_ as the old name and the current field text as the new one.
    imprimirCambio(bd(), cuit_, nombreAnterior_, txtNombre_->text(), salida);
    volverDeLaVistaPrevia();
}

}  // namespace rvx
