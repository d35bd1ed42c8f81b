// Pestaña "Domicilio Legal/Fiscal" de frmp110: sus campos, la búsqueda de calles y localidades por
// código y los selectores (contribuyentes, calles, localidades) con lo que dejan al volver.
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/errores.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPCalles.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/frmPLocalidades.h"
#include "common/ventanas/lectores.h"
#include "core/estado.h"
#include "register/ventanas/frmp110.h"
#include "register/ventanas/selectoractividades.h"

namespace rvx {

// Builds the address tab as its own widget on a three-column grid. Column 0 holds the captions,
// column 1 the code fields with their selector buttons, and column 2 the looked-up names or extra
// fields; column 2 is the one that stretches. The row counter r advances only on the column-2 add,
// so a caption, its field and its name share one row. The stretch on the row after the last keeps
// the five rows at the top.
QWidget* frmp110::armarDomicilio() {
    auto* fra = new QWidget;
    fra->setObjectName(QStringLiteral("fraDomicilio"));
    auto* grilla = new QGridLayout(fra);
    grilla->setContentsMargins(14, 16, 14, 14);
    grilla->setHorizontalSpacing(10);
    grilla->setVerticalSpacing(10);

    MECodCalle_ = Campo(fra, "MECodCalle", 0, QStringLiteral("99999"));
    cmdSeleccionarCalle_ = BotonSelector(fra, "cmdSeleccionarCalle", QStringLiteral("Seleccionar Calle (Ctrl+A)"));
    lblCalle_ = Campo(fra, "lblCalle", 22, QString(), 30);
    MENro_ = Campo(fra, "MENro", 0, QStringLiteral("99999"));
    MEPiso_ = Campo(fra, "MEPiso", 2);
    MEDpto_ = Campo(fra, "MEDpto", 3);
    TxtBarrio_ = Campo(fra, "TxtBarrio", 15);
    txtcEstPostalR_ = Campo(fra, "txtcEstPostalR", 6);
    txtcTelR_ = Campo(fra, "txtcTelR", 15);
    MELoca_ = Campo(fra, "MELoca", 0, QStringLiteral("99999"));
    cmdSeleccionarLocalidad_ = BotonSelector(fra, "cmdSeleccionarLocalidad", QStringLiteral("Seleccionar Localidad (Ctrl+L)"));
    LblLoca_ = Visor(fra, "LblLoca", 30);
    lblPostal_ = Visor(fra, "lblPostal", 8);
    LblProvincia_ = Visor(fra, "LblProvincia", 30);

    int r = 0;
    grilla->addWidget(Rotulo(fra, QStringLiteral("Calle:"), "lblTitCalle"), r, 0);
    grilla->addLayout(Fila({MECodCalle_, cmdSeleccionarCalle_}), r, 1);
    grilla->addLayout(Fila({lblCalle_}), r++, 2);
    grilla->addWidget(Rotulo(fra, QStringLiteral("Nro:"), "lblTitNro"), r, 0);
    grilla->addLayout(Fila({MENro_}), r, 1);
    grilla->addLayout(Fila({Rotulo(fra, QStringLiteral("Piso:"), "lblTitPiso"), MEPiso_,
                            Rotulo(fra, QStringLiteral("Dpto.:"), "lblTitDpto"), MEDpto_}),
                      r++, 2);
    grilla->addWidget(Rotulo(fra, QStringLiteral("Barrio:"), "lblTitBarrio"), r, 0);
    grilla->addLayout(Fila({TxtBarrio_}), r, 1);
    grilla->addLayout(Fila({Rotulo(fra, QStringLiteral("Est. Postal"), "lblTitEstPostal"), txtcEstPostalR_,
                            Rotulo(fra, QStringLiteral("Te"), "lblTitTel"), txtcTelR_}),
                      r++, 2);
    grilla->addWidget(Rotulo(fra, QStringLiteral("Localidad:"), "lblTitLocalidad"), r, 0);
    grilla->addLayout(Fila({MELoca_, cmdSeleccionarLocalidad_}), r, 1);
    grilla->addLayout(Fila({LblLoca_}), r++, 2);
    grilla->addWidget(Rotulo(fra, QStringLiteral("C.P.:"), "lblTitPostal"), r, 0);
    grilla->addLayout(Fila({lblPostal_}), r, 1);
    grilla->addLayout(Fila({Rotulo(fra, QStringLiteral("Provincia:"), "lblTitProvincia"), LblProvincia_}), r++, 2);
    grilla->setRowStretch(r, 1);
    grilla->setColumnStretch(2, 1);

    // The tab chain runs through the editable fields, from the street code to the locality code,
    // and includes lblCalle_, which is built with Campo like the others. The selector buttons are
    // not placed in this chain here.
    QWidget::setTabOrder(MECodCalle_, lblCalle_);
    QWidget::setTabOrder(lblCalle_, MENro_);
    QWidget::setTabOrder(MENro_, MEPiso_);
    QWidget::setTabOrder(MEPiso_, MEDpto_);
    QWidget::setTabOrder(MEDpto_, TxtBarrio_);
    QWidget::setTabOrder(TxtBarrio_, txtcEstPostalR_);
    QWidget::setTabOrder(txtcEstPostalR_, txtcTelR_);
    QWidget::setTabOrder(txtcTelR_, MELoca_);
    return fra;
}

// ------------------------------------------------------------------ búsqueda por código

void frmp110::salirCalle() {
    std::optional<QString> nombre;
    // When the field gives no number, no lookup runs and nombre stays empty, so the code is reset
    // to 0 below. The lookup runs inside ManejadorEstandar::paso; if that does not complete the
    // assignment, the same fallback applies.
    if (const auto codigo = padron::numeroDeCampo(MECodCalle_->text())) {
        ManejadorEstandar m(windowTitle(), QStringLiteral("8264Call"));
        m.paso([&] { nombre = padron::buscarCalle(bd(), *codigo); });
    }
    // Una calle que no está en el catálogo se escribe a mano, con código 0.
    if (nombre) lblCalle_->setText(*nombre);
    else AsignarTextoMascara(MECodCalle_, QStringLiteral("0"));
}

// Follows the same pattern as salirCalle, with one difference: an unknown locality is not kept by
// hand. Its code becomes 0 and mostrarLocalidad empties its name, postal code and province.
void frmp110::salirLocalidad() {
    std::optional<padron::Localidad> localidad;
    if (const auto codigo = padron::numeroDeCampo(MELoca_->text())) {
        ManejadorEstandar m(windowTitle(), QStringLiteral("8264Loca"));
        m.paso([&] { localidad = padron::buscarLocalidad(bd(), *codigo); });
    }
    if (!localidad) AsignarTextoMascara(MELoca_, QStringLiteral("0"));
    mostrarLocalidad(localidad);
}

// Una localidad que no está en el catálogo deja vacíos su nombre, código postal y provincia.
void frmp110::mostrarLocalidad(const std::optional<padron::Localidad>& localidad) {
    LblLoca_->setText(localidad ? localidad->nombre : QString());
    lblPostal_->setText(localidad ? localidad->codigoPostal : QString());
    LblProvincia_->setText(localidad ? localidad->provincia : QString());
}

// ------------------------------------------------------------------ selectores

void frmp110::selectorContribuyentes() {
    // El C.U.I.T. deja de ser el que se ve: nada de lo mostrado puede grabarse con él.
    limpiar(true);
    // Both button flags go false before the selector opens; they stay that way until salirCuit
    // shows the chosen taxpayer.
    habilitarBotones(false, false);
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    // The flag is set before exec because tomarSeleccion also runs after the street and locality
    // selectors. Only a return from this selector should finish with salirCuit.
    elegidoEnSelector_ = true;
    // exec blocks until the selector closes. What was chosen is read back afterwards by
    // tomarSeleccion, not taken from the selector object.
    selector.exec();
    tomarSeleccion();
}

void frmp110::selectorCalles() {
    // The street and locality selectors share tomarSeleccion. Because elegidoEnSelector_ stays
    // false for them, only the field reads run and salirCuit is skipped.
    frmPCalles selector(this);
    selector.exec();
    tomarSeleccion();
}

void frmp110::selectorLocalidades() {
    frmPLocalidades selector(this);
    selector.exec();
    tomarSeleccion();
}

void frmp110::tomarSeleccion() {
    // limpiando_ is raised only around the taxpayer read and is lowered again before the street
    // and locality reads.
    limpiando_ = true;
    LeerContribuyente(MECuit_, TxtRazon_);
    limpiando_ = false;
    LeerCalle(MECodCalle_, lblCalle_);
    LeerLocalidad(MELoca_, LblLoca_, lblPostal_, LblProvincia_);
    if (!elegidoEnSelector_) return;
    // The flag is cleared before salirCuit runs, so a later return from the street or locality
    // selector does not repeat it.
    elegidoEnSelector_ = false;
    salirCuit();  // se muestra como al salir del campo C.U.I.T.
}

}  // namespace rvx
