/*
 * Builds the pagos a cuenta disk window, which works in two stages. After the first show it reads
 * the enabled contribuyentes into a grid. Seleccionar then swaps the grid frame for a
 * single-contribuyente frame with the destination folder. The same button then calls Generar.
 * elegido_ stays -1 during the first stage and holds the chosen row afterwards. The records go to
 * disk through EscribirConAvisos, shared with the retenciones and percepciones windows.
 */
#include "exchange/ventanas/frmP530.h"

#include "exchange/ventanas/dialogodiskette.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/columnas.h"
#include "common/ventanas/frmIrA.h"
#include "common/ventanas/selectorcarpeta.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/textoserror.h"
#include "core/ventanas/ayuda.h"

namespace rvx {

using namespace intercambio;

namespace {
// kTema serves both the dialog and its folder selector. kTemaAviso is the topic offered by the
// no-enabled-contribuyentes notice.
constexpr int kTema = 23;
constexpr int kTemaAviso = 31;
}  // namespace

frmP530::frmP530(QWidget* padre) : Dialogo(QStringLiteral("frmP530"), QStringLiteral("Generación diskette Pagos a Cuenta"), kTema, padre) {
    auto* capa = new QVBoxLayout(this);
    fraContribuyentes_ = new QGroupBox(this);
    fraContribuyentes_->setObjectName(QStringLiteral("fraContribuyentes"));
    auto* capaLista = new QVBoxLayout(fraContribuyentes_);
    dbgContribuyentes_ = new QTableView(fraContribuyentes_);
    dbgContribuyentes_->setObjectName(QStringLiteral("dbgContribuyentes"));
    // The model has three columns: C.U.I.T., razón social and the period.
    modelo_ = new QStandardItemModel(0, 3, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("C.U.I.T."), QStringLiteral("Razón Social"), QStringLiteral("nPeriPCta")});
    dbgContribuyentes_->setModel(modelo_);
    PrepararGrilla(dbgContribuyentes_, 6);
    dbgContribuyentes_->verticalHeader()->hide();
    dbgContribuyentes_->setMinimumWidth(Pixeles(8610) - 40);
    capaLista->addWidget(dbgContribuyentes_);
    capa->addWidget(fraContribuyentes_);

    fraContribuyente_ = new QGroupBox(this);
    fraContribuyente_->setObjectName(QStringLiteral("fraContribuyente"));
    auto* capaUno = new QVBoxLayout(fraContribuyente_);
    msknCuit_ = Campo(fraContribuyente_, "msknCuit", 0, QStringLiteral("99-99999999-9"));
    msknCuit_->setReadOnly(true);
    txtcRazSoc_ = Campo(fraContribuyente_, "txtcRazSoc", 30);
    txtcRazSoc_->setReadOnly(true);
    capaUno->addLayout(Fila({Rotulo(fraContribuyente_, QStringLiteral("C.U.I.T")), msknCuit_, txtcRazSoc_}));
    auto* unidad = new QGroupBox(QStringLiteral("Unidad:"), fraContribuyente_);
    auto* capaUnidad = new QVBoxLayout(unidad);
    selector_ = new SelectorCarpeta("optDiskette", "dirDestino", kTema, unidad);
    capaUnidad->addWidget(selector_);
    capaUno->addWidget(unidad);
    fraCopiando_ = new QGroupBox(fraContribuyente_);
    fraCopiando_->setObjectName(QStringLiteral("fraCopiando"));
    auto* capaCopiando = new QVBoxLayout(fraCopiando_);
    auto* lbl = new QLabel(QStringLiteral("Copiando..."), fraCopiando_);
    lbl->setObjectName(QStringLiteral("lblCopiando"));
    prgCopiando_ = new QProgressBar(fraCopiando_);
    prgCopiando_->setObjectName(QStringLiteral("prgCopiando"));
    capaCopiando->addWidget(lbl);
    capaCopiando->addWidget(prgCopiando_);
    capaUno->addWidget(fraCopiando_);
    // The single-contribuyente frame stays hidden until a row is chosen.
    fraContribuyente_->hide();
    capa->addWidget(fraContribuyente_);

    cmdSeleccionar_ = Boton(this, "cmdSeleccionar", QStringLiteral("&Seleccionar"));
    cmdSeleccionar_->setDefault(true);
    QPushButton* ayuda = botonAyuda(this);
    ayuda->setText(QStringLiteral("A&yuda"));
    auto* botones = Fila({cmdSeleccionar_, ayuda, botonSalir(this)}, false);
    botones->insertStretch(0, 1);
    capa->addLayout(botones);
    // One default button drives both stages, so Enter selects the current row first and generates
    // afterwards.
    connect(cmdSeleccionar_, &QPushButton::clicked, this, [this] {
        if (elegido_ < 0) Seleccionar();
        else Generar();
    });
    connect(dbgContribuyentes_, &QTableView::doubleClicked, this, [this] { Seleccionar(); });
    mensajePrincipal(QString());
}

void frmP530::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrada_) return;
    mostrada_ = true;
    centrar();
    // Sin habilitados, el aviso y la ventana se cierra (después de mostrarse, para que el aviso tenga padre).
    QTimer::singleShot(0, this, [this] {
        if (!leerLista()) reject();
    });
}

// When reading fails, the handler has already reported it and the result is false. The grid is
// rebuilt from habilitados_ with read-only cells, and the first row is made current so Enter can
// select at once. An empty list shows the frmIrA notice and returns false, and showEvent then
// closes the window.
bool frmP530::leerLista() {
    ManejadorEstandar m(windowTitle(), QStringLiteral("Leer8264ParAgen"));
    if (!m.paso([&] { habilitados_ = HabilitadosPagosACuenta(bd()); })) return false;
    modelo_->setRowCount(0);
    for (const HabilitadoPagos& h : habilitados_) {
        QList<QStandardItem*> fila{new QStandardItem(h.cuit.conGuiones()), new QStandardItem(h.razonSocial),
                                   new QStandardItem(QString::number(h.periodo))};
        for (QStandardItem* i : fila) i->setEditable(false);
        modelo_->appendRow(fila);
    }
    ColumnaElastica(dbgContribuyentes_, 1);  // la razón social
    if (!habilitados_.isEmpty()) {
        dbgContribuyentes_->setCurrentIndex(modelo_->index(0, 0));
        return true;
    }
    frmIrA::irA(this, kSinHabilitados, kTemaAviso, objectName());
    return false;
}

void frmP530::Seleccionar() {
    const int fila = dbgContribuyentes_->currentIndex().row();
    // With no current index the row is -1, so the call does nothing.
    if (fila < 0 || fila >= habilitados_.size()) return;
    // elegido_ is never reset, so from here on the button always generates and the list cannot be
    // shown again.
    elegido_ = fila;
    fraContribuyentes_->setEnabled(false);
    fraContribuyentes_->hide();
    fraContribuyente_->show();
    fraCopiando_->hide();
    cmdSeleccionar_->setText(QStringLiteral("&Generar"));
    AsignarTextoMascara(msknCuit_, habilitados_[fila].cuit.digitos());
    txtcRazSoc_->setText(habilitados_[fila].razonSocial);
}

bool frmP530::Generar() {
    if (elegido_ < 0) return false;
    // The period comes from the chosen list entry, not from user input.
    const HabilitadoPagos h = habilitados_[elegido_];
    QList<QByteArray> registros;
    try {
        const CursorEspera espera;
        registros = RegistrosDiskette(bd(), TipoDiskette::PagosACuenta, h.cuit, h.periodo);
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(cuadroErrorNumero(e.numero(), e.descripcion()) + QStringLiteral("«Generar»"), Icono::Critico, Botones::Aceptar, windowTitle());
        return false;
    }
    // With no records the user is told and the window closes through reject.
    if (registros.isEmpty()) {
        mostrarMensaje(kSinRegistros, Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
        reject();
        return false;
    }
    return EscribirConAvisos(this, registros, selector_->carpeta(), NombreDiskette(TipoDiskette::PagosACuenta, h.cuit, h.periodo),
                             fraCopiando_, prgCopiando_);
}

}  // namespace rvx
