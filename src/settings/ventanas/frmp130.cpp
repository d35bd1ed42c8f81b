#include "settings/ventanas/frmp130.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/ventanas/campos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "settings/parametros.h"

namespace rvx {

namespace {

// Un valor de moneda, a la derecha y con la tecla decimal. Cabe el mayor (quince cifras enteras y
// cuatro decimales); a la vista, unas doce cifras ("000000000,00": las cifras son más anchas que el
// carácter medio).
QLineEdit* campoMoneda(QWidget* padre, const char* nombre) {
    QLineEdit* c = Campo(padre, nombre, 20, QString(), 14);
    c->setAlignment(Qt::AlignRight);
    FiltroTeclaDecimal::instalar(c);
    return c;
}

QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    padre->layout()->addWidget(c);
    return c;
}

}  // namespace

frmp130::frmp130(MDIfrmPpal* principal, QWidget* padre)
    : Dialogo(QStringLiteral("frmp130"), QStringLiteral("Parámetros"), kTemaAyuda, padre ? padre : principal), principal_(principal) {
    armar();
    connect(tabStrip_, &QTabWidget::currentChanged, this, &frmp130::mostrarPestana);
    connect(cmdAct_, &QPushButton::clicked, this, &frmp130::actualizar);
    cargado_ = cargar();
}

void frmp130::armar() {
    tabStrip_ = new QTabWidget(this);
    tabStrip_->setObjectName(QStringLiteral("TabStrip"));
    for (int i = 0; i < 2; ++i) {
        // Cada pestaña es un marco sin borde; el que no está a la vista queda deshabilitado.
        fraPreferencias_[i] = new QFrame;
        fraPreferencias_[i]->setObjectName(QStringLiteral("fraPreferencias"));
        fraPreferencias_[i]->setProperty("indice", i);
        fraPreferencias_[i]->setFrameShape(QFrame::NoFrame);
    }

    QFrame* generales = fraPreferencias_[0];
    txtRec_ = campoMoneda(generales, "TxtRec");
    txtGtoAdm_ = campoMoneda(generales, "TxtGtoAdm");
    auto* capaGenerales = new QFormLayout(generales);
    capaGenerales->addRow(Rotulo(generales, QStringLiteral("Recargo Mensual %:"), "lblRec", txtRec_), txtRec_);
    capaGenerales->addRow(Rotulo(generales, QStringLiteral("Gasto Administrativo:"), "lblGtoAdm", txtGtoAdm_), txtGtoAdm_);

    QFrame* modulos = fraPreferencias_[1];
    auto* capaModulos = new QVBoxLayout(modulos);
    chkIB_ = casilla(modulos, "chkIB", QStringLiteral("RVX-&Ingresos Brutos"));
    chkAGEN_ = casilla(modulos, "chkAGEN", QStringLiteral("RVX-&Agentes Retención/Percepción"));
    chkPCTA_ = casilla(modulos, "chkPCTA", QStringLiteral("RVX-&Pagos A Cuenta"));
    // Sellos no tiene tareas en esta versión: el módulo se conserva como está guardado.
    chkSellos_ = casilla(modulos, "chkSellos", QStringLiteral("RVX-Se&llos"));
    chkSellos_->setVisible(false);
    capaModulos->addStretch();

    tabStrip_->addTab(generales, QStringLiteral("&Generales"));
    tabStrip_->addTab(modulos, QStringLiteral("&Módulos"));

    cmdAct_ = Boton(this, "CmdAct", QStringLiteral("Actualizar"));
    QPushButton* cmdCancelar = botonSalir(this, "CmdCancelar", QStringLiteral("Cancelar"));
    QPushButton* cmdAyuda = botonAyuda(this);
    // Sin atajo: Alt+A es de "RVX-&Agentes Retención/Percepción".
    cmdAyuda->setText(QStringLiteral("Ayuda"));
    cmdSalir_ = botonSalir(this);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(tabStrip_, 1);
    capa->addLayout(Fila({cmdAct_, cmdCancelar, cmdAyuda, cmdSalir_}, false));

    // 4500 × 3105 twips; con las fuentes de este sistema los cuatro botones piden algo más de ancho.
    setFixedSize(sizeHint().expandedTo(QSize(Pixeles(4500), Pixeles(3105))));
}

bool frmp130::cargar() {
    ManejadorEstandar manejador(windowTitle(), QStringLiteral("Cargar"));
    Preferencias p;
    bool hayFila = true;
    const bool leido = manejador.paso([&] {
        try {
            p = leerPreferencias(bd());
        } catch (const ErrorBD& e) {
            if (e.numero() != errbd::SinRegistroActual) throw;
            hayFila = false;
        }
    });
    if (!leido) return false;
    if (!hayFila) {
        mostrarMensaje(QStringLiteral("No se encontraron preferencias"), Icono::Critico);
        return false;
    }
    SeteoValores(p);
    chkIB_->setChecked(p.modulos.boleta);
    chkAGEN_->setChecked(p.modulos.retYPer);
    chkPCTA_->setChecked(p.modulos.pagCta);
    chkSellos_->setChecked(p.modulos.sellos);
    tabStrip_->setCurrentIndex(0);
    mostrarPestana(0);
    return true;
}

void frmp130::SeteoValores(const Preferencias& p) {
    txtRec_->setText(textoImporteMoneda(p.recargo));
    txtGtoAdm_->setText(textoImporteMoneda(p.gastoAdm));
}

void frmp130::mostrarPestana(int indice) {
    for (int i = 0; i < 2; ++i) fraPreferencias_[i]->setEnabled(i == indice);
}

bool frmp130::leerCampo(QLineEdit* campo, const QString& nombre, double& valor) {
    if (const auto v = leerImporteMoneda(campo->text())) {
        valor = *v;
        return true;
    }
    // El campo se nombra y recibe el foco, en su pestaña, para corregirlo ahí mismo.
    mostrarMensaje(QStringLiteral("Debe ingresar un importe en %1.").arg(nombre), Icono::Exclamacion, Botones::Aceptar, windowTitle());
    tabStrip_->setCurrentIndex(0);
    campo->setFocus();
    campo->selectAll();
    return false;
}

void frmp130::actualizar() {
    if (mostrarMensaje(QStringLiteral("Confirma la actualización."), Icono::Pregunta, Botones::SiNo, windowTitle()) != Si) return;

    Preferencias p;
    p.modulos = Modulos{chkIB_->isChecked(), chkAGEN_->isChecked(), chkPCTA_->isChecked(), chkSellos_->isChecked()};
    if (!leerCampo(txtRec_, QStringLiteral("«Recargo Mensual %»"), p.recargo)) return;
    if (!leerCampo(txtGtoAdm_, QStringLiteral("«Gasto Administrativo»"), p.gastoAdm)) return;
    ManejadorEstandar manejador(windowTitle(), QStringLiteral("Actualizar"));
    const bool guardado = manejador.ejecutar({
        [&] { guardarPreferencias(bd(), p); },
        // Los menús cambian recién con la fila guardada: si la grabación falla, siguen mostrando
        // lo que de verdad está en la base.
        [&] {
            if (principal_) principal_->AjustarMenues(p.modulos);
        },
    });
    if (guardado) cmdSalir_->setFocus();
}

int frmp130::exec() {
    if (!cargado_) return QDialog::Rejected;
    return QDialog::exec();
}

void frmp130::setVisible(bool visible) {
    if (visible && !cargado_) return;
    QDialog::setVisible(visible);
}

}  // namespace rvx
