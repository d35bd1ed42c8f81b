/*
 * Runs the total-cessation screen: a contributor header, a cessation date and a real-address
 * block. Leaving the CUIT field reads the stored record, fills in the date and address, and keeps
 * the CUIT in cuit_. The lookup is skipped when focus is heading to the select button. actualizar
 * validates, saves under cuit_, then locks the fields, disables updating and enables printing.
 * imprimir acts only once that save has locked the fields, and limpiar unlocks them.
 */
#include "registration/ventanas/frmP110d.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/salidaventana.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "register/contribuyentes.h"
#include "register/ventanas/bloquedomicilio.h"

namespace rvx {

using namespace inscripcion;

namespace {
constexpr int kTemaAyuda = 39;
}

frmP110d::frmP110d(QWidget* padre) : FormularioInscripcion(QStringLiteral("frmP110d"), kTituloCese, kTemaAyuda, padre) {
    armar();
    limpiar(true);
    terminarArmado();
}

void frmP110d::armar() {
    auto* cuerpo = new QVBoxLayout(this);
    cuerpo->setContentsMargins(10, 10, 10, 10);

    cuerpo->addWidget(armarMarcoContribuyente());

    auto* fraCese = new QGroupBox(this);
    fraCese->setObjectName(QStringLiteral("fraCese"));
    fudfCese_ = new CampoFecha(fraCese, "fudfCese");
    // Nunca se muestra ni se marca: el formulario lleva siempre "N" en su lugar.
    chkLDelRVX2000_ = new QCheckBox(QStringLiteral("Incorporado al RVX 2000"), fraCese);
    chkLDelRVX2000_->setObjectName(QStringLiteral("chkLDelRVX2000"));
    chkLDelRVX2000_->hide();
    auto* f2 = new QHBoxLayout(fraCese);
    f2->addWidget(Rotulo(fraCese, QStringLiteral("Fecha de Cese:"), "lblCese", fudfCese_));
    f2->addWidget(fudfCese_);
    f2->addStretch(1);
    cuerpo->addWidget(fraCese);

    auto* fraDomicilio = new QGroupBox(QStringLiteral("Domicilio Real"), this);
    fraDomicilio->setObjectName(QStringLiteral("fraDomicilio"));
    BloqueDomicilio::Opciones o;
    o.selectorSiNoEsta = true;
    o.nombres = BloqueDomicilio::Opciones::Nombres::DomicilioReal;
    domicilio_ = new BloqueDomicilio(o, fraDomicilio);
    (new QVBoxLayout(fraDomicilio))->addWidget(domicilio_);
    cuerpo->addWidget(fraDomicilio);

    auto* abajo = armarOrdenes(QStringLiteral("&Actualizar"), QStringLiteral("&Imprimir"), "cmdCancelar");
    // Relies on the base having created a child named cmdAyuda; only its label text changes here.
    findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->setText(QStringLiteral("A&yuda"));
    // A leading stretch pushes the buttons to the right.
    abajo->insertStretch(0, 1);
    cuerpo->addLayout(abajo);
    setTabOrder(mskCuit_, fudfCese_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// R acts like L and opens the locality choice; both keys, like A, are consumed even when the field
// is disabled.
bool frmP110d::atajo(int tecla) {
    switch (tecla) {
    case Qt::Key_A:
        if (domicilio_->campoCalle()->isEnabled()) domicilio_->elegirCalle();
        return true;
    case Qt::Key_L:
    case Qt::Key_R:
        if (domicilio_->campoLocalidad()->isEnabled()) domicilio_->elegirLocalidad();
        return true;
    default: return false;
    }
}

void frmP110d::salirCampo(QWidget* campo, QWidget* destino) {
    // When focus leaves the CUIT field toward the select button, the lookup is skipped because
    // selectorContribuyentes runs it after the choice.
    if (campo == mskCuit_ && destino != cmdSeleccionar_) salirCuit();
}

// Locks or unlocks the date and every line edit inside the address block; after a save they stay
// locked until limpiar.
void frmP110d::habilitarCampos(bool si) {
    fudfCese_->setEnabled(si);
    for (QLineEdit* c : domicilio_->findChildren<QLineEdit*>()) c->setEnabled(si);
}

void frmP110d::limpiar(bool cuitTambien) {
    limpiando_ = true;
    if (cuitTambien) AsignarTextoMascara(mskCuit_, QString());
    lblContribuyente_->clear();
    // A null QDate leaves the date field empty.
    fudfCese_->setFecha(QDate());
    domicilio_->limpiar();
    habilitarCampos(true);
    cmdActualizar_->setEnabled(true);
    cmdImprimir_->setEnabled(false);
    limpiando_ = false;
}

// Un C.U.I.T. sin fila de inicio de actividades empieza con los campos vacíos, sin aviso.
void frmP110d::salirCuit() {
    const QString numero = padron::digitos(mskCuit_->text());
    if (numero.isEmpty()) return;
    if (!ValidarCuit(numero)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, kTituloCese);
        SenalarError(mskCuit_);
        return;
    }
    // cuit_ is set only for a valid number, and actualizar and imprimir use it rather than the
    // field's text.
    cuit_ = Cuit(numero.toLongLong());
    std::optional<CeseLeido> leido;
    ManejadorEstandar m(kTituloCese, QStringLiteral("LeerInicioActiv"));
    if (!m.paso([&] { leido = leerCese(bd(), cuit_); })) return;
    // The address and date are loaded only when a stored address exists and no name is showing
    // yet; the name label is set either way.
    if (leido->real && lblContribuyente_->text().isEmpty()) {
        limpiando_ = true;
        domicilio_->mostrar(*leido->real);
        fudfCese_->setFecha(leido->cese);
        limpiando_ = false;
        habilitarCampos(true);
        cmdActualizar_->setEnabled(true);
        cmdImprimir_->setEnabled(false);
        fudfCese_->setFocus();
    }
    limpiando_ = true;
    lblContribuyente_->setText(leido->razonSocial);
    limpiando_ = false;
}

void frmP110d::selectorContribuyentes() {
    limpiar(true);
    elegirContribuyente();
    lblContribuyente_->clear();
    salirCuit();
    fudfCese_->setFocus();
}

void frmP110d::actualizar() {
    // The address is paired with a flag telling whether the locality field holds any digits.
    const DomicilioEscrito real{domicilio_->datos(), !padron::digitos(domicilio_->campoLocalidad()->text()).isEmpty()};
    if (const auto falla = validarCese(fudfCese_->fecha(), real)) {
        mostrarMensaje(falla->texto, falla->icono, Botones::Aceptar, falla->titulo);
        // Nombre maps to the cessation date, Calle to the street name, and any other field to the
        // locality.
        SenalarError(falla->campo == CampoCambio::Nombre  ? static_cast<QWidget*>(fudfCese_)
                     : falla->campo == CampoCambio::Calle ? domicilio_->campoNombreCalle()
                                                          : domicilio_->campoLocalidad());
        return;
    }
    // Nothing is saved while cuit_ is empty. After a save the fields are locked, which is the
    // state imprimir checks before printing.
    if (cuit_.vacio() || !grabarCese(bd(), cuit_, fudfCese_->fecha(), real.datos)) return;
    cmdActualizar_->setEnabled(false);
    cmdImprimir_->setEnabled(true);
    habilitarCampos(false);
}

void frmP110d::imprimir() {
    if (fudfCese_->isEnabled()) return;  // sólo después de grabar
    SalidaVentana salida(true, this);
    imprimirCese(bd(), cuit_, fudfCese_->fecha(), salida);
    volverDeLaVistaPrevia();
}

}  // namespace rvx
