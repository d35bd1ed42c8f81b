#include "settings/ventanas/frmp130.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/ayuda.h"
#include "core/ventanas/twips.h"
#include "settings/parametros.h"

namespace rvx {

namespace {
}  // namespace

frmp130::frmp130(MDIfrmPpal* principal, QWidget* padre)
    : QDialog(padre ? padre : principal,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      principal_(principal) {
    setObjectName(QStringLiteral("frmp130"));
    setWindowTitle(QStringLiteral("Parámetros"));
    armar();

    connect(tabStrip_, &QTabWidget::currentChanged, this, &frmp130::mostrarPestana);
    connect(cmdAct_, &QPushButton::clicked, this, &frmp130::actualizar);
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAyuda_, &QPushButton::clicked, this, [this] { abrirAyudaDe(this); });
    asignarTemaAyuda(this, kTemaAyuda);

    cargado_ = cargar();
}

frmp130::~frmp130() = default;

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

    txtRec_ = new QLineEdit(fraPreferencias_[0]);
    txtRec_->setObjectName(QStringLiteral("TxtRec"));
    txtGtoAdm_ = new QLineEdit(fraPreferencias_[0]);
    txtGtoAdm_->setObjectName(QStringLiteral("TxtGtoAdm"));
    for (QLineEdit* t : {txtRec_, txtGtoAdm_}) {
        FiltroTeclaDecimal::instalar(t);
        t->setAlignment(Qt::AlignRight);
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("000000000,00")) + 12);
        t->installEventFilter(this);
    }
    auto* capaGenerales = new QFormLayout(fraPreferencias_[0]);
    auto* lblRec = new QLabel(QStringLiteral("Recargo Mensual %:"), fraPreferencias_[0]);
    lblRec->setObjectName(QStringLiteral("lblRec"));
    auto* lblGtoAdm = new QLabel(QStringLiteral("Gasto Administrativo:"), fraPreferencias_[0]);
    lblGtoAdm->setObjectName(QStringLiteral("lblGtoAdm"));
    capaGenerales->addRow(lblRec, txtRec_);
    capaGenerales->addRow(lblGtoAdm, txtGtoAdm_);

    chkIB_ = new QCheckBox(QStringLiteral("RVX-&Ingresos Brutos"), fraPreferencias_[1]);
    chkIB_->setObjectName(QStringLiteral("chkIB"));
    chkAGEN_ = new QCheckBox(QStringLiteral("RVX-&Agentes Retención/Percepción"), fraPreferencias_[1]);
    chkAGEN_->setObjectName(QStringLiteral("chkAGEN"));
    chkPCTA_ = new QCheckBox(QStringLiteral("RVX-&Pagos A Cuenta"), fraPreferencias_[1]);
    chkPCTA_->setObjectName(QStringLiteral("chkPCTA"));
    // Sellos no tiene tareas en esta versión: el módulo se conserva como está guardado.
    chkSellos_ = new QCheckBox(QStringLiteral("RVX-Se&llos"), fraPreferencias_[1]);
    chkSellos_->setObjectName(QStringLiteral("chkSellos"));
    chkSellos_->setVisible(false);
    auto* capaModulos = new QVBoxLayout(fraPreferencias_[1]);
    for (QCheckBox* c : {chkIB_, chkAGEN_, chkPCTA_, chkSellos_}) capaModulos->addWidget(c);
    capaModulos->addStretch();

    tabStrip_->addTab(fraPreferencias_[0], QStringLiteral("&Generales"));
    tabStrip_->addTab(fraPreferencias_[1], QStringLiteral("&Módulos"));

    cmdAct_ = new QPushButton(QStringLiteral("Actualizar"), this);
    cmdAct_->setObjectName(QStringLiteral("CmdAct"));
    cmdCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar_->setObjectName(QStringLiteral("CmdCancelar"));
    cmdAyuda_ = new QPushButton(QStringLiteral("Ayuda"), this);
    cmdAyuda_->setObjectName(QStringLiteral("CmdAyuda"));
    cmdSalir_ = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir_->setObjectName(QStringLiteral("CmdSalir"));
    auto* capaBotones = new QHBoxLayout;
    for (QPushButton* b : {cmdAct_, cmdCancelar_, cmdAyuda_, cmdSalir_}) {
        // Enter pasa al control siguiente: ningún botón se adueña de él.
        b->setAutoDefault(false);
        capaBotones->addWidget(b);
    }

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(tabStrip_, 1);
    capa->addLayout(capaBotones);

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
    if (leerImporteMoneda(campo->text(), valor)) return true;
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

void frmp130::keyPressEvent(QKeyEvent* e) {
    if (!EnterComoTab(this, e)) QDialog::keyPressEvent(e);
}

bool frmp130::eventFilter(QObject* objeto, QEvent* evento) {
    // Al entrar a un importe se selecciona entero, para escribir otro encima.
    if (evento->type() == QEvent::FocusIn)
        if (auto* campo = qobject_cast<QLineEdit*>(objeto))
            QTimer::singleShot(0, campo, [campo] { SeleccionarTexto(campo); });
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace rvx
