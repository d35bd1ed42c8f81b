// Pestaña "Domicilio Legal/Fiscal" de frmp110: sus campos, la búsqueda de calles y localidades por
// código y los selectores (contribuyentes, calles, localidades) con lo que dejan al volver.
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/errores.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPCalles.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/frmPLocalidades.h"
#include "common/ventanas/lectores.h"
#include "core/estado.h"
#include "register/ventanas/frmp110.h"
#include "register/ventanas/selectoractividades.h"

namespace rvx {

namespace {

// Ancho de un campo para tantos caracteres de la fuente del campo.
int anchoPara(const QWidget* w, int caracteres) { return w->fontMetrics().averageCharWidth() * caracteres + 16; }

QLabel* rotulo(QWidget* padre, const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

// Un dato que se muestra y no se edita, con aspecto de campo para que se lea como tal.
QLabel* visor(QWidget* padre, const char* nombre, int caracteres) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMargin(2);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(anchoPara(l, caracteres));
    return l;
}

QLineEdit* campo(QWidget* padre, const char* nombre, int largo, const QString& mascara = QString()) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if (mascara.isEmpty()) c->setMaxLength(largo);
    else c->setInputMask(mascara);
    c->setFixedWidth(anchoPara(c, largo + 1));
    return c;
}

QHBoxLayout* fila(std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout;
    h->setSpacing(6);
    for (QWidget* w : widgets) h->addWidget(w);
    h->addStretch(1);
    return h;
}

}  // namespace

QWidget* frmp110::armarDomicilio() {
    auto* fra = new QWidget;
    fra->setObjectName(QStringLiteral("fraDomicilio"));
    auto* grilla = new QGridLayout(fra);
    grilla->setContentsMargins(14, 16, 14, 14);
    grilla->setHorizontalSpacing(10);
    grilla->setVerticalSpacing(10);

    MECodCalle_ = campo(fra, "MECodCalle", 5, QStringLiteral("99999"));
    cmdSeleccionarCalle_ = new QPushButton(QStringLiteral("..."), fra);
    cmdSeleccionarCalle_->setObjectName(QStringLiteral("cmdSeleccionarCalle"));
    cmdSeleccionarCalle_->setToolTip(QStringLiteral("Seleccionar Calle (Ctrl+A)"));
    lblCalle_ = campo(fra, "lblCalle", 22);
    lblCalle_->setFixedWidth(anchoPara(lblCalle_, 30));
    MENro_ = campo(fra, "MENro", 5, QStringLiteral("99999"));
    MEPiso_ = campo(fra, "MEPiso", 2);
    MEDpto_ = campo(fra, "MEDpto", 3);
    TxtBarrio_ = campo(fra, "TxtBarrio", 15);
    txtcEstPostalR_ = campo(fra, "txtcEstPostalR", 6);
    txtcTelR_ = campo(fra, "txtcTelR", 15);
    MELoca_ = campo(fra, "MELoca", 5, QStringLiteral("99999"));
    cmdSeleccionarLocalidad_ = new QPushButton(QStringLiteral("..."), fra);
    cmdSeleccionarLocalidad_->setObjectName(QStringLiteral("cmdSeleccionarLocalidad"));
    cmdSeleccionarLocalidad_->setToolTip(QStringLiteral("Seleccionar Localidad (Ctrl+L)"));
    LblLoca_ = visor(fra, "LblLoca", 30);
    lblPostal_ = visor(fra, "lblPostal", 8);
    LblProvincia_ = visor(fra, "LblProvincia", 30);

    int r = 0;
    grilla->addWidget(rotulo(fra, "lblTitCalle", QStringLiteral("Calle:")), r, 0);
    grilla->addLayout(fila({MECodCalle_, cmdSeleccionarCalle_}), r, 1);
    grilla->addLayout(fila({lblCalle_}), r++, 2);
    grilla->addWidget(rotulo(fra, "lblTitNro", QStringLiteral("Nro:")), r, 0);
    grilla->addLayout(fila({MENro_}), r, 1);
    grilla->addLayout(fila({rotulo(fra, "lblTitPiso", QStringLiteral("Piso:")), MEPiso_,
                            rotulo(fra, "lblTitDpto", QStringLiteral("Dpto.:")), MEDpto_}),
                      r++, 2);
    grilla->addWidget(rotulo(fra, "lblTitBarrio", QStringLiteral("Barrio:")), r, 0);
    grilla->addLayout(fila({TxtBarrio_}), r, 1);
    grilla->addLayout(fila({rotulo(fra, "lblTitEstPostal", QStringLiteral("Est. Postal")), txtcEstPostalR_,
                            rotulo(fra, "lblTitTel", QStringLiteral("Te")), txtcTelR_}),
                      r++, 2);
    grilla->addWidget(rotulo(fra, "lblTitLocalidad", QStringLiteral("Localidad:")), r, 0);
    grilla->addLayout(fila({MELoca_, cmdSeleccionarLocalidad_}), r, 1);
    grilla->addLayout(fila({LblLoca_}), r++, 2);
    grilla->addWidget(rotulo(fra, "lblTitPostal", QStringLiteral("C.P.:")), r, 0);
    grilla->addLayout(fila({lblPostal_}), r, 1);
    grilla->addLayout(fila({rotulo(fra, "lblTitProvincia", QStringLiteral("Provincia:")), LblProvincia_}), r++, 2);
    grilla->setRowStretch(r, 1);
    grilla->setColumnStretch(2, 1);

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
    if (QApplication::focusWidget() == CmdSalir_) return;  // quien se va no necesita la búsqueda
    std::optional<QString> nombre;
    if (const auto codigo = padron::numeroDeCampo(MECodCalle_->text())) {
        ManejadorEstandar m(windowTitle(), QStringLiteral("8264Call"));
        m.paso([&] { nombre = padron::buscarCalle(bd(), *codigo); });
    }
    // Una calle que no está en el catálogo se escribe a mano, con código 0.
    if (nombre) lblCalle_->setText(*nombre);
    else AsignarTextoMascara(MECodCalle_, QStringLiteral("0"));
}

void frmp110::salirLocalidad() {
    if (QApplication::focusWidget() == CmdSalir_) return;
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
    habilitarBotones(false, false);
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    elegidoEnSelector_ = true;
    selector.exec();
    tomarSeleccion();
}

void frmp110::selectorCalles() {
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
    limpiando_ = true;
    LeerContribuyente(MECuit_, TxtRazon_);
    limpiando_ = false;
    LeerCalle(MECodCalle_, lblCalle_);
    LeerLocalidad(MELoca_, LblLoca_, lblPostal_, LblProvincia_);
    if (!elegidoEnSelector_) return;
    elegidoEnSelector_ = false;
    salirCuit();  // se muestra como al salir del campo C.U.I.T.
}

}  // namespace rvx
