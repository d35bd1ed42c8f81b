/*
 * Builds a two-step dialog. On the first tab the user picks a withholding agent by C.U.I.T.,
 * either typed in or chosen from a selector. Moving to the second tab checks that C.U.I.T., reads
 * the agent's certificates into an eight-column table and turns on printing for the certificate in
 * the current row. Tab clicks and the Previous and Next buttons all go through elegirPestana,
 * which validates the move, switches the stacked pages and then calls ajustarBotones.
 * certificados_ keeps the rows in the same order as modelo_, so a table row number indexes it
 * directly.
 */
#include "agentdecl/ventanas/frmP340.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "agentdecl/ventanas/camposagente.h"
#include "agents/retenciones.h"
#include "common/errores.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/pedidoselector.h"
#include "common/ventanas/salidaventana.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/twips.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace listados;

frmP340::frmP340(QWidget* padre) : Dialogo(QStringLiteral("frmP340"), QStringLiteral("Comprobante Individual de Retención"), kTemaAyuda, padre) {
    auto* capa = new QVBoxLayout(this);
    TabStrip_ = new QTabBar(this);
    TabStrip_->setObjectName(QStringLiteral("TabStrip"));
    TabStrip_->addTab(QStringLiteral("A&gentes de Retención"));
    TabStrip_->addTab(QStringLiteral("&Retenciones"));
    TabStrip_->setTabData(0, QStringLiteral("Agentes"));
    TabStrip_->setTabData(1, QStringLiteral("Retenciones"));
    TabStrip_->setFocusPolicy(Qt::NoFocus);
    capa->addWidget(TabStrip_);

    fraAgente_ = new QGroupBox(this);
    fraAgente_->setObjectName(QStringLiteral("fraAgente"));
    msknCuit_ = Campo(fraAgente_, "msknCuit", 0, QStringLiteral("99-99999999-9"));
    cmdSeleccionar_ = BotonSelector(fraAgente_, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    lblcRazSoc_ = Visor(fraAgente_, "lblcRazSoc", 36);
    fraAgente_->setLayout(Fila({Rotulo(fraAgente_, QStringLiteral("C.U.I.T."), "lblCuit", msknCuit_), msknCuit_, cmdSeleccionar_, lblcRazSoc_}));
    capa->addWidget(fraAgente_);

    paginas_ = new QStackedWidget(this);
    auto* fraTab0 = new QWidget(paginas_);
    fraTab0->setObjectName(QStringLiteral("fraTab(0)"));
    auto* capa0 = new QVBoxLayout(fraTab0);
    auto* indicacion = new QLabel(QStringLiteral("Elija el agente de retención y pase a la pestaña «Retenciones» para ver sus certificados."), fraTab0);
    indicacion->setWordWrap(true);
    capa0->addWidget(indicacion);
    capa0->addStretch(1);
    auto* fraTab1 = new QWidget(paginas_);
    fraTab1->setObjectName(QStringLiteral("fraTab(1)"));
    auto* capa1 = new QVBoxLayout(fraTab1);
    capa1->setContentsMargins(0, 0, 0, 0);
    dbgRetencion_ = new QTableView(fraTab1);
    dbgRetencion_->setObjectName(QStringLiteral("dbgRetencion"));
    // The eight columns match the eight items each row gets in llenarLista: number, date,
    // C.U.I.T., name and tax, then state, cash and cheque under blank headers.
    modelo_ = new QStandardItemModel(0, 8, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Fecha"), QStringLiteral("C.U.I.T."), QStringLiteral("Razón Social"),
                                        QStringLiteral("Impuesto"), QString(), QString(), QString()});
    dbgRetencion_->setModel(modelo_);
    PrepararGrilla(dbgRetencion_, 7);
    // Cada columna a la medida de lo que muestra; la razón social, con el resto del ancho.
    dbgRetencion_->horizontalHeader()->setStretchLastSection(false);
    dbgRetencion_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgRetencion_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    capa1->addWidget(dbgRetencion_);
    paginas_->addWidget(fraTab0);
    paginas_->addWidget(fraTab1);
    paginas_->setMinimumWidth(Pixeles(8715) - 40);
    capa->addWidget(paginas_);

    cmdAnterior_ = Boton(this, "cmdAnterior", QStringLiteral("< Anterior"));
    cmdSiguiente_ = Boton(this, "cmdSiguiente", QStringLiteral("Siguiente >"));
    auto* pasos = Fila({cmdAnterior_, cmdSiguiente_}, false);
    pasos->insertStretch(0, 1);
    capa->addLayout(pasos);
    cmdImprimir_ = Boton(this, "cmdImprimir", QStringLiteral("&Imprimir"));
    cmdVistaPrevia_ = Boton(this, "cmdVistaPrevia", QStringLiteral("&Vista previa"));
    capa->addLayout(Fila({cmdImprimir_, cmdVistaPrevia_, botonAyuda(this, "cmdAyuda"), botonSalir(this, "cmdSalir")}));
    // The dialog takes exactly its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Any edit to the C.U.I.T. clears the shown name, so an old name never sits beside a changed
    // C.U.I.T.; salirCampo fills it again when the field is left.
    connect(msknCuit_, &QLineEdit::textChanged, lblcRazSoc_, &QLabel::clear);
    // Un clic en una pestaña (o su letra con Alt) pasa por los mismos controles que los botones.
    connect(TabStrip_, &QTabBar::currentChanged, this, [this](int i) {
        // cambiando_ is true while elegirPestana itself moves the tab bar, so this handler ignores
        // that change instead of calling back into elegirPestana.
        if (!cambiando_) elegirPestana(i);
    });
    // On the first tab this asks for index -1, which elegirPestana rejects; likewise Next on the
    // last tab asks for 2.
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] { elegirPestana(TabStrip_->currentIndex() - 1); });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] { elegirPestana(TabStrip_->currentIndex() + 1); });
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(cmdVistaPrevia_, &QPushButton::clicked, this, [this] { imprimir(true); });
    // The filter goes on the dialog and on every child that exists now, so the selector shortcut
    // works from any of these widgets.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // Al abrir: la primera pestaña, sin anterior ni impresión.
    cmdImprimir_->setEnabled(false);
    cmdVistaPrevia_->setEnabled(false);
    // Printing must be disabled before this call, because ajustarBotones enables Select exactly
    // when Print is off.
    ajustarBotones();
}

bool frmP340::eventFilter(QObject* objeto, QEvent* evento) {
    // The selector opens only while the agent frame is enabled, that is, on the first tab;
    // otherwise the event goes to the base filter.
    if (fraAgente_->isEnabled() && PideSelector(objeto, evento, cmdSeleccionar_)) {
        selectorContribuyentes();
        return true;
    }
    return Dialogo::eventFilter(objeto, evento);
}

void frmP340::salirCampo(QWidget* campo, QWidget*) {
    if (campo == msknCuit_) SalirCuitAgente(this, msknCuit_, lblcRazSoc_);
}

void frmP340::elegirPestana(int indice) {
    // Out-of-range requests such as -1 or 2 do nothing, so no extra checks are needed at the
    // button handlers.
    if (indice < 0 || indice >= TabStrip_->count()) return;
    if (indice == 1) {
        const QString digitos = padron::digitos(msknCuit_->text());
        // An empty text gives "Falta Cuit", digits that fail ValidarCuit give "Cuit no válido",
        // and an empty result means the move may go ahead.
        const QString falta = digitos.isEmpty() ? QStringLiteral("Falta Cuit") : !ValidarCuit(digitos) ? QStringLiteral("Cuit no válido") : QString();
        if (!falta.isEmpty()) {
            mostrarMensaje(falta, Icono::Critico, Botones::Aceptar, QStringLiteral("Atención"));
            // A click may already have moved the tab bar to 1; going back through elegirPestana(0)
            // resets the bar, the pages and the buttons together.
            elegirPestana(0);
            msknCuit_->setFocus();
            return;
        }
    }
    cambiando_ = true;
    TabStrip_->setCurrentIndex(indice);
    cambiando_ = false;
    paginas_->setCurrentIndex(indice);
    // Printing is on only for the list tab; llenarLista turns it off again if no certificates are
    // found.
    cmdImprimir_->setEnabled(indice == 1);
    cmdVistaPrevia_->setEnabled(indice == 1);
    // The list is reread on every entry to the second tab, so a new agent or a state changed by
    // printing always shows.
    if (indice == 1) llenarLista();
    // This runs after the print buttons are set, because Select follows their state.
    ajustarBotones();
    if (indice == 1) dbgRetencion_->setFocus();
}

void frmP340::ajustarBotones() {
    const int i = TabStrip_->currentIndex();
    fraAgente_->setEnabled(i == 0);
    cmdAnterior_->setEnabled(i > 0);
    cmdSiguiente_->setEnabled(i < TabStrip_->count() - 1);
    // Select is on only when Print is off. Because it sits inside fraAgente_, it is also disabled
    // whenever the frame is, as on the second tab.
    cmdSeleccionar_->setEnabled(!cmdImprimir_->isEnabled());
}

void frmP340::llenarLista() {
    // elegirPestana has already validated the text; a text that still does not parse falls back to
    // a default Cuit.
    const Cuit agente = Cuit::deTexto(msknCuit_->text()).value_or(Cuit());
    // The current row is saved so the same position can be restored after the table is rebuilt.
    const int fila = dbgRetencion_->currentIndex().row();
    bool leida = false;
    {
        // The wait cursor is scoped to this block, so it is gone before any message box below
        // appears.
        const CursorEspera espera;
        ManejadorEstandar m(windowTitle(), QStringLiteral("Leer8264Reten"));
        // paso reports whether the read succeeded; on failure certificados_ is emptied so the
        // table and the list stay in step.
        leida = m.paso([&] { certificados_ = LeerCertificados(bd(), agente); });
    }
    if (!leida) certificados_.clear();
    modelo_->setRowCount(0);
    for (const Certificado& c : certificados_) {
        QList<QStandardItem*> items{new QStandardItem(retenciones::FormatoNumeroRetencion(c.numero)),
                                    new QStandardItem(c.fecha.toString(QStringLiteral("dd/MM/yyyy"))),
                                    new QStandardItem(c.sujeto.vacio() ? QString() : c.sujeto.conGuiones()),
                                    new QStandardItem(c.razonSocial),
                                    new QStandardItem(formatearNumero(c.impuesto, QStringLiteral("#,##0.00"))),
                                    new QStandardItem(c.estado),
                                    new QStandardItem(formatearNumero(c.efectivo, QStringLiteral("#,##0.00"))),
                                    new QStandardItem(formatearNumero(c.cheque, QStringLiteral("#,##0.00")))};
        // Tax, cash and cheque (columns 4, 6 and 7) are right-aligned; the state in column 5 keeps
        // the default alignment.
        for (int col : {4, 6, 7}) items[col]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modelo_->appendRow(items);
    }
    // With no rows, printing is off. "No hay registros." is shown only after a successful read, so
    // a failed read brings no second message.
    const bool hay = !certificados_.isEmpty();
    cmdImprimir_->setEnabled(hay);
    cmdVistaPrevia_->setEnabled(hay);
    // The saved row is clamped to the new size. For example, row 7 with 5 rows now gives row 4,
    // and no earlier selection (-1) gives row 0.
    if (hay) dbgRetencion_->setCurrentIndex(modelo_->index(qBound(0, fila, modelo_->rowCount() - 1), 0));
    else if (leida) mostrarMensaje(QStringLiteral("No hay registros."), Icono::Informacion, Botones::Aceptar, windowTitle());
}

void frmP340::imprimir(bool vistaPrevia) {
    const int fila = dbgRetencion_->currentIndex().row();
    // Model rows mirror certificados_, so the table row is the certificate index; with no current
    // row nothing is printed.
    if (fila < 0 || fila >= certificados_.size()) return;
    // The C.U.I.T. field is disabled on this tab, so its text is still the agent whose
    // certificates were listed.
    const Cuit agente = Cuit::deTexto(msknCuit_->text()).value_or(Cuit());
    {
        const CursorEspera espera;
        // SalidaVentana chooses between preview and printer; its scope ends output and the wait
        // cursor before the list is reread.
        SalidaVentana salida(vistaPrevia, this);
        ImprimirComprobante(bd(), agente, certificados_[fila], salida);
    }
    // El estado impreso se ve en la lista.
    if (!vistaPrevia) llenarLista();
}

void frmP340::selectorContribuyentes() {
    ElegirAgente(this, msknCuit_, lblcRazSoc_);
    // Focus goes back to the C.U.I.T. field after the selector, wherever the shortcut was pressed.
    msknCuit_->setFocus();
}

}  // namespace rvx
