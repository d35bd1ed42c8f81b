/*
 * Builds a reusable address block whose street and locality codes are checked against catalogs
 * when focus leaves them, and moves addresses between domicilio::Domicilio and the screen. The
 * constructor builds the controls and layout, then hooks a focus watcher that sends the two code
 * fields to salirCalle and salirLocalidad. Those look the code up and fill the street name or the
 * locality labels; on a miss they set the code to 0 and, when Opciones::selectorSiNoEsta is on,
 * open the modal selector. The selector buttons and the host dialog's Ctrl shortcuts end in
 * leerSeleccion, which copies whatever the selector left into both code groups. Optional controls
 * (postal station, phone, selector buttons) stay null when their option is off, so the methods
 * that touch them check for null first.
 */
#include "register/ventanas/bloquedomicilio.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <utility>

#include "common/errores.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPCalles.h"
#include "common/ventanas/frmPLocalidades.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/vigiafoco.h"
#include "core/estado.h"

namespace rvx {

using domicilio::numeroDeCampo;

// opciones_ is copied before armar runs, because armar reads it to decide which optional controls
// exist and which object names they get.
BloqueDomicilio::BloqueDomicilio(const Opciones& opciones, QWidget* padre) : QWidget(padre), opciones_(opciones) {
    setObjectName(QStringLiteral("fraDomicilio"));
    armar();
    new VigiaFoco(
        this, nullptr,
        [this](QWidget* campo, QWidget*) {
            // The callback gets the field involved; only the two code fields trigger a catalog
            // lookup, and any other field is ignored.
            if (campo == MECodCalle_) salirCalle();
            else if (campo == MELoca_) salirLocalidad();
        },
        false);
}

void BloqueDomicilio::armar() {
    // The three numeric fields (street code, number, locality code) are built with the same mask
    // string; the others are plain fields or read-only Visor labels.
    MECodCalle_ = Campo(this, "MECodCalle", 0, QStringLiteral("99999"));
    lblCalle_ = Campo(this, "lblCalle", 22, QString(), 30);
    MENro_ = Campo(this, "MENro", 0, QStringLiteral("99999"));
    MEPiso_ = Campo(this, "MEPiso", 2);
    MEDpto_ = Campo(this, "MEDpto", 3);
    TxtBarrio_ = Campo(this, "TxtBarrio", 15);
    MELoca_ = Campo(this, "MELoca", 0, QStringLiteral("99999"));
    LblLoca_ = Visor(this, "LblLoca", 30);
    lblPostal_ = Visor(this, "lblPostal", 8);
    LblProvincia_ = Visor(this, "LblProvincia", 30);
    // Without selector buttons both pointers stay null; the layout, the Cambio naming table and
    // eventFilter all cope with that.
    if (opciones_.botonesSelector) {
        cmdSeleccionarCalle_ = BotonSelector(this, "cmdSeleccionarCalle", QStringLiteral("Seleccionar Calle (Ctrl+A)"));
        cmdSeleccionarLocalidad_ = BotonSelector(this, "cmdSeleccionarLocalidad", QStringLiteral("Seleccionar Localidad (Ctrl+L)"));
        // The block filters the buttons' own events, so a left press is handled in eventFilter
        // before the button sees it.
        for (QPushButton* b : {cmdSeleccionarCalle_, cmdSeleccionarLocalidad_}) b->installEventFilter(this);
    }
    // When the option is off, txtcEstPostalR_ and txtcTelR_ stay null and are left out of layout,
    // tab order, datos, mostrar and limpiar.
    if (opciones_.estacionPostalYTelefono) {
        txtcEstPostalR_ = Campo(this, "txtcEstPostalR", 6);
        txtcTelR_ = Campo(this, "txtcTelR", 15);
    }
    // Padron naming keeps the names given above; DomicilioReal renames the ten always-present
    // controls, while txtcEstPostalR_ and txtcTelR_ already carry their names for that case.
    if (opciones_.nombres == Opciones::Nombres::DomicilioReal) {
        const std::pair<QWidget*, const char*> nombres[] = {
            {MECodCalle_, "msknCodCalleR"}, {lblCalle_, "txtcNomCalleR"}, {MENro_, "msknNroDomR"},
            {MEPiso_, "txtcPisoDomR"},      {MEDpto_, "txtcDeptoDomR"},   {TxtBarrio_, "txtcBarrioDomR"},
            {MELoca_, "msknCodLocR"},       {LblLoca_, "lblcNomLocR"},    {lblPostal_, "lblnCodPostR"},
            {LblProvincia_, "lblcNomProvR"}};
        for (const auto& [control, nombre] : nombres) control->setObjectName(QString::fromLatin1(nombre));
    } else if (opciones_.nombres == Opciones::Nombres::Cambio) {
        const std::pair<QWidget*, const char*> nombres[] = {
            {MECodCalle_, "mskCodCalle"},  {cmdSeleccionarCalle_, "cmdSeleccionarCalle"}, {lblCalle_, "txtCalle"},
            {MENro_, "mskNroCalle"},       {MEPiso_, "mskPiso"},                         {MEDpto_, "mskDepto"},
            {TxtBarrio_, "txtBarrio"},     {txtcEstPostalR_, "txtEstafeta"},             {txtcTelR_, "txtTelefono"},
            {MELoca_, "mskCodLoc"},        {cmdSeleccionarLocalidad_, "cmdSeleccionarLocalidad"},
            {LblLoca_, "lbLocalidad"},     {lblPostal_, "lblPostal"},                    {LblProvincia_, "lblProvincia"}};
        // The Cambio table lists optional controls too, so null entries are skipped; each name
        // gets the index appended, e.g. indice 2 turns mskCodCalle into mskCodCalle(2).
        for (const auto& [control, nombre] : nombres)
            if (control) control->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nombre)).arg(opciones_.indice));
    }
    // Tres columnas: rótulo, código (o dato corto) y lo que sigue en la fila. Los rótulos de la tercera
    // columna van en una columna propia para que "Piso:", "Est. Postal" y "Provincia:" queden alineados.
    auto* g = new QGridLayout(this);
    g->setContentsMargins(14, 16, 14, 14);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(10);
    // r counts grid rows: street 0, number/floor/apartment 1, neighbourhood and postal station 2,
    // locality 3, postal code and province 4; a row ends with r++ in its last call.
    int r = 0;
    g->addWidget(Rotulo(this, QStringLiteral("Calle:"), "lblTitCalle", MECodCalle_), r, 0);
    g->addLayout(cmdSeleccionarCalle_ ? Fila({MECodCalle_, cmdSeleccionarCalle_}) : Fila({MECodCalle_}), r, 1);
    // The street name spans columns 2 and 3, starting under the floor label column and reaching
    // the stretching column.
    g->addLayout(Fila({lblCalle_}), r++, 2, 1, 2);
    g->addWidget(Rotulo(this, QStringLiteral("Nro:"), "lblTitNro", MENro_), r, 0);
    g->addLayout(Fila({MENro_}), r, 1);
    g->addWidget(Rotulo(this, QStringLiteral("Piso:"), "lblTitPiso", MEPiso_), r, 2);
    g->addLayout(Fila({MEPiso_, Rotulo(this, QStringLiteral("Dpto.:"), "lblTitDpto", MEDpto_), MEDpto_}), r++, 3);
    g->addWidget(Rotulo(this, QStringLiteral("Barrio:"), "lblTitBarrio", TxtBarrio_), r, 0);
    g->addLayout(Fila({TxtBarrio_}), r, 1);
    if (txtcEstPostalR_) {
        g->addWidget(Rotulo(this, QStringLiteral("Est. Postal"), "lblTitEstPostal", txtcEstPostalR_), r, 2);
        g->addLayout(Fila({txtcEstPostalR_, Rotulo(this, QStringLiteral("Te"), "lblTitTel", txtcTelR_), txtcTelR_}),
                     r, 3);
    }
    // Incremented outside the if, so the locality row stays at row 3 even when the postal station
    // and phone cells are not built.
    ++r;
    g->addWidget(Rotulo(this, QStringLiteral("Localidad:"), "lblTitLocalidad", MELoca_), r, 0);
    g->addLayout(cmdSeleccionarLocalidad_ ? Fila({MELoca_, cmdSeleccionarLocalidad_}) : Fila({MELoca_}), r, 1);
    g->addLayout(Fila({LblLoca_}), r++, 2, 1, 2);
    g->addWidget(Rotulo(this, QStringLiteral("C.P.:"), "lblTitPostal"), r, 0);
    g->addLayout(Fila({lblPostal_}), r, 1);
    g->addWidget(Rotulo(this, QStringLiteral("Provincia:"), "lblTitProvincia"), r, 2);
    g->addLayout(Fila({LblProvincia_}), r++, 3);
    // The empty row after the last one and column 3 absorb extra space, keeping the fields packed
    // to the top while the last column widens.
    g->setRowStretch(r, 1);
    g->setColumnStretch(3, 1);

    // The chain runs street code, street name, number, floor, apartment, neighbourhood, the
    // optional postal station and phone, then locality; selector buttons and read-only labels are
    // not placed in it.
    QList<QWidget*> orden{MECodCalle_, lblCalle_, MENro_, MEPiso_, MEDpto_, TxtBarrio_};
    if (txtcEstPostalR_) orden << txtcEstPostalR_ << txtcTelR_;
    orden << MELoca_;
    // Each call links one pair, so n fields need n-1 calls starting from index 1.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

// Handles left presses on the two selector buttons itself and returns true so the press never
// reaches the button; every other event goes to the base filter.
bool BloqueDomicilio::eventFilter(QObject* objeto, QEvent* evento) {
    // Los "..." actúan al apretarlos, sin tomar el foco: el campo que se deja no se controla.
    if (evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == cmdSeleccionarCalle_) {
            elegirCalle();
            return true;
        }
        if (objeto == cmdSeleccionarLocalidad_) {
            elegirLocalidad();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ------------------------------------------------------------------ datos

QWidget* BloqueDomicilio::primerCampo() const { return MECodCalle_; }
// Street code and locality code are the first and last links of the tab chain built in armar.
QWidget* BloqueDomicilio::ultimoCampo() const { return MELoca_; }

// Reads the screen back into a Domicilio; a code field numeroDeCampo cannot read, such as a blank
// one, becomes 0 through value_or, and postal station and phone are set only when those fields
// exist.
domicilio::Domicilio BloqueDomicilio::datos() const {
    domicilio::Domicilio d;
    d.codigoCalle = numeroDeCampo(MECodCalle_->text()).value_or(0);
    d.nombreCalle = lblCalle_->text();
    d.numero = numeroDeCampo(MENro_->text()).value_or(0);
    d.piso = MEPiso_->text();
    d.depto = MEDpto_->text();
    d.barrio = TxtBarrio_->text();
    if (txtcEstPostalR_) d.estacionPostal = txtcEstPostalR_->text();
    if (txtcTelR_) d.telefono = txtcTelR_->text();
    d.codigoLocalidad = numeroDeCampo(MELoca_->text()).value_or(0);
    return d;
}

// A street code of 0 shows as "0" while a house number of 0 shows blank; the locality labels come
// from the catalog only for a code above 0, so codigoLocalidad 0 just clears them.
void BloqueDomicilio::mostrar(const domicilio::Domicilio& d) {
    AsignarTextoMascara(MECodCalle_, QString::number(d.codigoCalle));
    lblCalle_->setText(d.nombreCalle);
    AsignarTextoMascara(MENro_, d.numero ? QString::number(d.numero) : QString());
    MEPiso_->setText(d.piso);
    MEDpto_->setText(d.depto);
    TxtBarrio_->setText(d.barrio);
    if (txtcEstPostalR_) txtcEstPostalR_->setText(d.estacionPostal);
    if (txtcTelR_) txtcTelR_->setText(d.telefono);
    AsignarTextoMascara(MELoca_, QString::number(d.codigoLocalidad));
    mostrarLocalidad(d.codigoLocalidad > 0 ? localidadDelCatalogo(d.codigoLocalidad) : std::nullopt);
}

// Masked fields are reset through AsignarTextoMascara and plain ones with clear; the null check
// skips postal station and phone when they were not built.
void BloqueDomicilio::limpiar() {
    for (QLineEdit* c : {MECodCalle_, MENro_, MELoca_}) AsignarTextoMascara(c, QString());
    for (QLineEdit* c : {lblCalle_, MEPiso_, MEDpto_, TxtBarrio_, txtcEstPostalR_, txtcTelR_})
        if (c) c->clear();
    mostrarLocalidad(std::nullopt);
}

// Only street code, floor, apartment and locality code change state; street name, number and
// neighbourhood are left as they are.
void BloqueDomicilio::habilitar(bool si) {
    for (QLineEdit* c : {MECodCalle_, MEPiso_, MEDpto_, MELoca_}) c->setEnabled(si);
}

// The lookup runs as a ManejadorEstandar step labelled with the window title; its result is
// ignored, so a failed step returns an empty optional, which callers treat like a code not in the
// catalog.
std::optional<domicilio::Localidad> BloqueDomicilio::localidadDelCatalogo(qint64 codigo) {
    std::optional<domicilio::Localidad> localidad;
    ManejadorEstandar m(window()->windowTitle(), QStringLiteral("8264Loca"));
    m.paso([&] { localidad = domicilio::buscarLocalidad(bd(), codigo); });
    return localidad;
}

// Una localidad que no está en el catálogo deja vacíos su nombre, código postal y provincia.
void BloqueDomicilio::mostrarLocalidad(const std::optional<domicilio::Localidad>& localidad) {
    LblLoca_->setText(localidad ? localidad->nombre : QString());
    lblPostal_->setText(localidad ? localidad->codigoPostal : QString());
    LblProvincia_->setText(localidad ? localidad->provincia : QString());
}

// ------------------------------------------------------------------ salida de los códigos

// Una calle que no está en el catálogo se escribe a mano, con código 0.
void BloqueDomicilio::salirCalle() {
    const auto codigo = numeroDeCampo(MECodCalle_->text());
    // Example: code 125 found in the catalog fills the street name and stops; code 125 missing, or
    // a blank code, falls through and the field becomes 0.
    if (codigo.value_or(0) > 0) {
        std::optional<QString> nombre;
        ManejadorEstandar m(window()->windowTitle(), QStringLiteral("8264Call"));
        // If the lookup step fails, the code field is left untouched and no selector opens.
        if (!m.paso([&] { nombre = domicilio::buscarCalle(bd(), *codigo); })) return;
        if (nombre) {
            lblCalle_->setText(*nombre);
            return;
        }
    }
    AsignarTextoMascara(MECodCalle_, QStringLiteral("0"));
    // Without selectorSiNoEsta the user types the street name next to the 0 code and focus is not
    // moved.
    if (!opciones_.selectorSiNoEsta) return;
    // A blank or zero code skips the selector but still moves focus to the street name, where a
    // street outside the catalog is typed by hand.
    if (codigo.value_or(0) > 0) elegirCalle();
    lblCalle_->setFocus(Qt::OtherFocusReason);
}

// A blank, zero or unknown locality code becomes 0, the three labels are emptied through
// mostrarLocalidad, and the selector opens when selectorSiNoEsta is set; a known code just fills
// the labels.
void BloqueDomicilio::salirLocalidad() {
    std::optional<domicilio::Localidad> localidad;
    if (const auto codigo = numeroDeCampo(MELoca_->text()); codigo.value_or(0) > 0) {
        localidad = localidadDelCatalogo(*codigo);
    }
    if (!localidad) AsignarTextoMascara(MELoca_, QStringLiteral("0"));
    mostrarLocalidad(localidad);
    if (!localidad && opciones_.selectorSiNoEsta) elegirLocalidad();
}

// ------------------------------------------------------------------ selectores

void BloqueDomicilio::elegirCalle() {
    // The selector lives on the stack and exec blocks until it closes; only then does
    // leerSeleccion pick up what it left.
    frmPCalles selector(window());
    selector.exec();
    leerSeleccion();
    window()->activateWindow();  // sin administrador de ventanas nadie le devuelve la actividad
}

void BloqueDomicilio::elegirLocalidad() {
    frmPLocalidades selector(window());
    selector.exec();
    leerSeleccion();
    window()->activateWindow();
}

// Both readers run whichever selector was opened, so the same call serves the block's buttons, the
// Ctrl shortcuts and the host dialog after its contributor selector.
void BloqueDomicilio::leerSeleccion() {
    LeerCalle(MECodCalle_, lblCalle_);
    LeerLocalidad(MELoca_, LblLoca_, lblPostal_, LblProvincia_);
}

}  // namespace rvx
