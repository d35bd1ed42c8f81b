/*
 * Lists the agents that have a period enabled for payments on account. The user picks one and may
 * type a due date, then prints or previews that agent's payment detail. The list is read just
 * after the first show; when no agent qualifies, leerLista shows a notice and the dialog closes.
 * Seleccionar copies the current row into the read-only agent fields and sets elegido_, the only
 * index imprimir uses. Each reread resets elegido_ to -1 and turns printing off, so every print
 * needs a new selection.
 */
#include "agentdecl/ventanas/frmP370.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmIrA.h"
#include "common/ventanas/salidaventana.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/twips.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace listados;

frmP370::frmP370(QWidget* padre) : Dialogo(QStringLiteral("frmP370"), kTituloPagosACuenta, kTemaAyuda, padre) {
    auto* capa = new QVBoxLayout(this);
    fraAgente_ = new QGroupBox(this);
    fraAgente_->setObjectName(QStringLiteral("fraAgente"));
    msknCuit_ = Campo(fraAgente_, "msknCuit", 0, QStringLiteral("99-99999999-9"));
    // The agent fields are read-only in a disabled frame; only Seleccionar fills them.
    msknCuit_->setReadOnly(true);
    txtcRazSoc_ = Campo(fraAgente_, "txtcRazSoc", 30);
    txtcRazSoc_->setReadOnly(true);
    txtnPeriPCta_ = Campo(fraAgente_, "txtnPeriPCta", 7);
    // The hidden field only holds the chosen agent's period as text.
    txtnPeriPCta_->hide();
    fraAgente_->setLayout(Fila({Rotulo(fraAgente_, QStringLiteral("C.U.I.T.")), msknCuit_, txtcRazSoc_, txtnPeriPCta_}));
    fraAgente_->setEnabled(false);
    capa->addWidget(fraAgente_);

    mskFechaVencimiento_ = Campo(this, "mskFechaVencimiento", 0, QStringLiteral("99/99/9999"));
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("&Fecha de Vencimiento:"), "lblFechaVencimiento", mskFechaVencimiento_),
                          mskFechaVencimiento_}));

    dbgContribuyentes_ = new QTableView(this);
    dbgContribuyentes_->setObjectName(QStringLiteral("dbgContribuyentes"));
    modelo_ = new QStandardItemModel(0, 2, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("C.U.I.T."), QStringLiteral("Razón Social")});
    dbgContribuyentes_->setModel(modelo_);
    PrepararGrilla(dbgContribuyentes_, 6);
    dbgContribuyentes_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgContribuyentes_->setMinimumWidth(Pixeles(7500));
    capa->addWidget(dbgContribuyentes_);

    auto* cmdSeleccionar = Boton(this, "cmdSeleccionar", QStringLiteral("Se&leccionar"));
    cmdImprimir_ = Boton(this, "cmdImprimir", QStringLiteral("Im&primir"));
    cmdVistaPrevia_ = Boton(this, "cmdVistaPrevia", QStringLiteral("&Vista Previa"));
    // Enter in the other fields triggers the preview; in the list, the event filter turns Enter
    // into Seleccionar instead.
    cmdVistaPrevia_->setDefault(true);
    capa->addLayout(Fila({cmdSeleccionar, cmdImprimir_, cmdVistaPrevia_, botonAyuda(this, "cmdAyuda"), botonSalir(this, "cmdSalir")}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSeleccionar, &QPushButton::clicked, this, &frmP370::Seleccionar);
    connect(dbgContribuyentes_, &QTableView::doubleClicked, this, &frmP370::Seleccionar);
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(cmdVistaPrevia_, &QPushButton::clicked, this, [this] { imprimir(true); });
    dbgContribuyentes_->installEventFilter(this);
    // Printing stays off until an agent is chosen, because imprimir needs elegido_ set.
    cmdImprimir_->setEnabled(false);
    cmdVistaPrevia_->setEnabled(false);
    mensajePrincipal(QString());
}

void frmP370::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // mostrada_ limits centering and the list read to the first show.
    if (mostrada_) return;
    mostrada_ = true;
    centrar();
    // Sin habilitados, el aviso y la ventana se cierra (después de mostrarse, para que el aviso tenga padre).
    QTimer::singleShot(0, this, [this] {
        if (!leerLista()) reject();
    });
}

bool frmP370::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter en la lista elige la fila (en vez de pasar al control siguiente).
    if (objeto == dbgContribuyentes_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Seleccionar();
            return true;
        }
    }
    return Dialogo::eventFilter(objeto, evento);
}

bool frmP370::leerLista() {
    // The selection is reset before reading, so even a failed read leaves printing off and
    // elegido_ at -1.
    cmdImprimir_->setEnabled(false);
    cmdVistaPrevia_->setEnabled(false);
    elegido_ = -1;
    ManejadorEstandar m(windowTitle(), QStringLiteral("Leer8264ParAgen"));
    // A failed read returns false before the table is touched; both callers then close the dialog.
    if (!m.paso([&] { agentes_ = AgentesConPagosHabilitados(bd()); })) return false;
    modelo_->setRowCount(0);
    for (const AgentePagos& a : agentes_) {
        QList<QStandardItem*> fila{new QStandardItem(a.cuit.conGuiones()), new QStandardItem(a.razonSocial)};
        modelo_->appendRow(fila);
    }
    if (!agentes_.isEmpty()) {
        // The first row becomes current but is not chosen; elegido_ stays -1 until Seleccionar.
        dbgContribuyentes_->setCurrentIndex(modelo_->index(0, 0));
        return true;
    }
    // An empty list shows the notice with help topic kTemaAviso; the false result makes the caller
    // close the dialog.
    frmIrA::irA(this, frmIrA::kMensajePagosACuenta, kTemaAviso, objectName());
    return false;
}

void frmP370::Seleccionar() {
    const int fila = dbgContribuyentes_->currentIndex().row();
    // Without a valid current row nothing changes, and an earlier choice stays in place.
    if (fila < 0 || fila >= agentes_.size()) return;
    elegido_ = fila;
    AsignarTextoMascara(msknCuit_, agentes_[fila].cuit.digitos());
    txtcRazSoc_->setText(agentes_[fila].razonSocial);
    txtnPeriPCta_->setText(QString::number(agentes_[fila].periodo));
    cmdImprimir_->setEnabled(true);
    cmdVistaPrevia_->setEnabled(true);
}

void frmP370::salirCampo(QWidget* campo, QWidget*) {
    if (campo != mskFechaVencimiento_) return;
    const QString digitos = padron::digitos(mskFechaVencimiento_->text());
    // A date left blank (mask only) is accepted; imprimir then passes an empty due date.
    if (digitos.isEmpty()) return;
    const QDate fecha = QDate::fromString(mskFechaVencimiento_->text(), QStringLiteral("dd/MM/yyyy"));
    // The digits of dd/MM/yyyy are ddMMyyyy, so mid(2, 2) is the month. For example, "15/13/2024"
    // gives "13" > 12 and is rejected; the field keeps focus with its text selected.
    if (!fecha.isValid() || digitos.mid(2, 2).toInt() > 12) {
        mostrarMensaje(QStringLiteral("Fecha no válida."), Icono::Critico, Botones::Aceptar, windowTitle());
        mskFechaVencimiento_->setFocus();
        mskFechaVencimiento_->selectAll();
    }
}

void frmP370::imprimir(bool vistaPrevia) {
    // Nothing prints unless Seleccionar has set a valid index since the last read.
    if (elegido_ < 0 || elegido_ >= agentes_.size()) return;
    // Sin cifras, el vencimiento va vacío.
    const QString vencimiento = padron::digitos(mskFechaVencimiento_->text()).isEmpty() ? QString() : mskFechaVencimiento_->text();
    {
        const CursorEspera espera;
        SalidaVentana salida(vistaPrevia, this);
        // The block ends the output and the wait cursor before the list is reread below.
        ImprimirDetallePagos(bd(), agentes_[elegido_], vencimiento, salida);
    }
    // Al volver, la lista se lee otra vez: hay que elegir el agente de nuevo para otra impresión.
    if (!leerLista()) reject();
}

}  // namespace rvx
