/*
 * Builds the shared layout of the two reprint dialogs and routes their events to the subclass
 * hooks. Editing the C.U.I.T. clears the name, year and month and calls cuitCambiado, and leaving
 * a field calls salirCuit or salirPeriodo. Imprimir and Vista Previa reach imprimir only when the
 * year and month read as numbers. The contributor selector, opened on request or checked at first
 * show, feeds LeerContribuyente and then despuesDelSelector.
 */
#include "agentdecl/ventanas/dialogoreimpresion.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "agentdecl/reimpresion.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/pedidoselector.h"
#include "core/mensajes.h"
#include "core/ventanas/ayuda.h"

namespace rvx {

DialogoReimpresion::DialogoReimpresion(const QString& nombre, const QString& titulo, int temaAyuda, QWidget* padre)
    : Dialogo(nombre, titulo, temaAyuda, padre) {
    armar();
}

void DialogoReimpresion::armar() {
    auto* raiz = new QVBoxLayout(this);
    // The outer layout has no margins so the status bar spans the whole width; the body gets its
    // own margins instead.
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(10, 10, 10, 6);
    raiz->addLayout(cuerpo);

    MECuit_ = Campo(this, "MECuit", 0, QStringLiteral("99-99999999-9"));
    cmdSeleccionar_ = BotonSelector(this, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    lblRazon_ = Visor(this, "lblRazon", 36);
    mskAno_ = Campo(this, "mskAno", 0, QStringLiteral("9999"));
    mskMes_ = Campo(this, "mskMes", 0, QStringLiteral("99"));
    auto* g = new QGridLayout;
    g->addWidget(Rotulo(this, QStringLiteral("C.U.I.T."), "lblCuit", MECuit_), 0, 0);
    g->addLayout(Fila({MECuit_, cmdSeleccionar_}), 0, 1);
    g->addWidget(lblRazon_, 1, 0, 1, 2);
    g->addWidget(Rotulo(this, QStringLiteral("Año:"), "lblAno", mskAno_), 2, 0);
    g->addLayout(Fila({mskAno_, Rotulo(this, QStringLiteral("Mes:"), "lblMes", mskMes_), mskMes_}), 2, 1);
    // The stretch on the empty fourth row keeps the fields at the top when the button column is
    // taller.
    g->setRowStretch(3, 1);
    cuerpo->addLayout(g, 1);

    auto* botones = new QVBoxLayout;
    auto* cmdImprimir = Boton(this, "CmdImprimir", QStringLiteral("Imprimir"));
    auto* cmdPreView = Boton(this, "CmdPreView", QStringLiteral("&Vista Previa"));
    auto* cmdAyuda = Boton(this, "CmdAyuda", QStringLiteral("Ayuda"));
    esSalida(cmdAyuda);
    auto* cmdSalir = botonSalir(this, "CmdSalir", QStringLiteral("Salir"));
    for (QPushButton* b : {cmdImprimir, cmdPreView, cmdAyuda, cmdSalir}) botones->addWidget(b);
    botones->addStretch(1);
    cuerpo->addSpacing(12);
    cuerpo->addLayout(botones);

    sbr310_ = new QStatusBar(this);
    sbr310_->setObjectName(QStringLiteral("sbr310"));
    sbr310_->setSizeGripEnabled(false);
    raiz->addWidget(sbr310_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(MECuit_, mskAno_);
    setTabOrder(mskAno_, mskMes_);
    setTabOrder(mskMes_, cmdImprimir);

    // Every change to the C.U.I.T., typed or set from the selector, empties the name, year and
    // month before cuitCambiado runs, so the period always belongs to the current C.U.I.T.
    connect(MECuit_, &QLineEdit::textChanged, this, [this] {
        lblRazon_->clear();
        AsignarTextoMascara(mskAno_, QString());
        AsignarTextoMascara(mskMes_, QString());
        cuitCambiado();
    });
    // Relies on toInt's ok flag after trimming: for example, 2024 and 3 pass, while an empty year
    // or month fails; the range of the values is left to imprimir.
    auto alImprimir = [this](bool vistaPrevia) {
        if (periodoNumerico()) imprimir(vistaPrevia);
    };
    connect(cmdImprimir, &QPushButton::clicked, this, [alImprimir] { alImprimir(false); });
    connect(cmdPreView, &QPushButton::clicked, this, [alImprimir] { alImprimir(true); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] {
        abrirAyudaDe(this);
        // Focus goes back to the C.U.I.T. once help is opened.
        MECuit_->setFocus();
    });
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

QString DialogoReimpresion::digitosCuit() const { return Cuit::sinSeparadores(MECuit_->text()); }

bool DialogoReimpresion::periodoNumerico() const {
    bool anio = false, mes = false;
    mskAno_->text().trimmed().toInt(&anio);
    mskMes_->text().trimmed().toInt(&mes);
    return anio && mes;
}

// This message is titled Error rather than with the window title.
bool DialogoReimpresion::cuitValidoOAvisar() {
    if (ValidarCuit(digitosCuit())) return true;
    mostrarMensaje(reimpresion::kCuitInvalido, Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
    SenalarError(MECuit_);
    return false;
}

// An empty text clears the bar instead of showing a blank message.
void DialogoReimpresion::estado(const QString& texto) {
    if (texto.isEmpty()) sbr310_->clearMessage();
    else sbr310_->showMessage(texto);
}

void DialogoReimpresion::showEvent(QShowEvent* e) {
    Dialogo::showEvent(e);
    // mostrada_ limits centering and picking up the selector to the first show; later shows only
    // run Dialogo::showEvent.
    if (mostrada_) return;
    mostrada_ = true;
    centrar();
    // Lo que dejó elegido el selector de otra ventana se toma al activarse.
    tomarSelector();
}

bool DialogoReimpresion::eventFilter(QObject* objeto, QEvent* evento) {
    if (PideSelector(objeto, evento, cmdSeleccionar_)) {
        selectorContribuyentes();
        return true;
    }
    return Dialogo::eventFilter(objeto, evento);
}

void DialogoReimpresion::salirCampo(QWidget* campo, QWidget*) {
    if (campo == MECuit_) salirCuit();
    else if (campo == mskAno_ || campo == mskMes_) salirPeriodo(static_cast<QLineEdit*>(campo));
}

void DialogoReimpresion::selectorContribuyentes() {
    if (findChild<frmPContribuyentes*>()) return;
    // The selector runs modally with type 0. After exec returns, whatever it left is read whether
    // or not a contributor was picked, and tomarSelector decides whether it counts.
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    tomarSelector();
}

void DialogoReimpresion::tomarSelector() {
    // despuesDelSelector runs only when LeerContribuyente succeeds and the C.U.I.T. then has
    // digits.
    if (LeerContribuyente(MECuit_, lblRazon_) && !digitosCuit().isEmpty()) despuesDelSelector();
}

}  // namespace rvx
