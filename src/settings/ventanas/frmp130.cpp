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
#include <cmath>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "core/arranque.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/rowset.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/ayuda.h"

namespace rvx {

namespace {
constexpr int kTwip = 15;
// Lo que responde el motor cuando un texto no se puede leer como número.
constexpr int kErrorTipos = 13;
const QString kTextoErrorTipos = QStringLiteral("No coinciden los tipos");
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
    setFixedSize(sizeHint().expandedTo(QSize(4500 / kTwip, 3105 / kTwip)));
}

bool frmp130::cargar() {
    ManejadorEstandar manejador(windowTitle(), QStringLiteral("Cargar"));
    if (!manejador.paso([this] { rs_ = bd().abrirRowSet(QStringLiteral("8264Pref"), TipoRowSet::Dynaset); })) return false;
    if (rs_->eof()) {
        mostrarMensaje(QStringLiteral("No se encontraron preferencias"), Icono::Critico);
        return false;
    }
    SeteoValores();
    const Modulos m = LeerParametros();
    chkIB_->setChecked(m.boleta);
    chkAGEN_->setChecked(m.retYPer);
    chkPCTA_->setChecked(m.pagCta);
    chkSellos_->setChecked(m.sellos);
    tabStrip_->setCurrentIndex(0);
    mostrarPestana(0);
    return true;
}

void frmp130::SeteoValores() {
    txtRec_->setText(textoImporte(rs_->campo(QStringLiteral("nPorcRec")).toDouble()));
    txtGtoAdm_->setText(textoImporte(rs_->campo(QStringLiteral("nGastoAdm")).toDouble()));
}

void frmp130::mostrarPestana(int indice) {
    for (int i = 0; i < 2; ++i) fraPreferencias_[i]->setEnabled(i == indice);
}

void frmp130::actualizar() {
    if (mostrarMensaje(QStringLiteral("Confirma la actualización."), Icono::Pregunta, Botones::SiNo, windowTitle()) != Si) return;

    const Modulos m{chkIB_->isChecked(), chkAGEN_->isChecked(), chkPCTA_->isChecked(), chkSellos_->isChecked()};
    ManejadorEstandar manejador(windowTitle(), QStringLiteral("Actualizar"));
    const bool guardado = manejador.ejecutar({
        [&] {
            double recargo = 0, gasto = 0;
            if (!leerImporte(txtRec_->text(), recargo) || !leerImporte(txtGtoAdm_->text(), gasto))
                throw ErrorBD(kErrorTipos, kTextoErrorTipos);
            rs_->editar();
            rs_->setCampo(QStringLiteral("nPorcRec"), recargo);
            rs_->setCampo(QStringLiteral("nGastoAdm"), gasto);
            rs_->setCampo(QStringLiteral("lBoleta2044"), m.boleta ? 1 : 0);
            rs_->setCampo(QStringLiteral("lRetYPer"), m.retYPer ? 1 : 0);
            rs_->setCampo(QStringLiteral("lPagCta"), m.pagCta ? 1 : 0);
            rs_->setCampo(QStringLiteral("lSellos"), m.sellos ? 1 : 0);
        },
        [&] { rs_->actualizar(); },
        // Los menús cambian recién con la fila guardada: si la grabación falla, siguen mostrando
        // lo que de verdad está en la base.
        [&] {
            if (principal_) principal_->AjustarMenues(m);
        },
    });
    if (!guardado) {
        if (rs_->modo() != ModoEdicion::Ninguno) rs_->cancelar();
        return;
    }
    cmdSalir_->setFocus();
}

bool frmp130::leerImporte(const QString& texto, double& valor) {
    const auto v = LeerImporte(texto);
    if (v) valor = Redondear(*v);
    return v.has_value();
}

QString frmp130::textoImporte(double valor) {
    return formatearNumero(valor, QStringLiteral("0.##"));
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
