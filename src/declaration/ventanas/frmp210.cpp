/*
 * Edits one taxpayer's monthly declaration: the C.U.I.T. is typed or picked, looked up in the
 * register and shown, and once year and month form a period, CargarForma loads the declaration and
 * mostrar fills every tab and locks the period. Field entries and exits, the lines tab and the two
 * annex tabs all end in recalcular, which rebuilds decl_ from the screen through
 * declaracionPantalla and shows the totals. Actualizar saves decl_ and only then enables printing,
 * while Importar brings in annex files and rereads both annexes. The flags cargada_ and limpiando_
 * are shared by every handler: the first says a declaration is loaded, the second mutes reactions
 * while the code itself fills or clears fields.
 */
#include "declaration/ventanas/frmp210.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/salidaventana.h"
#include "common/ventanas/ventanaregistro.h"
#include "core/configuracion.h"
#include "core/cursor.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/selector.h"
#include "declaration/importacionanexo.h"
#include "declaration/impresiondeclaracion.h"
#include "declaration/ventanas/anexodeclaracion.h"
#include "declaration/ventanas/lineasdeclaracion.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace declaracion;

namespace {

// Help topic passed to Dialogo; the import topic goes to the file chooser in Importar.
constexpr int kTemaAyuda = 5;
constexpr int kTemaImportacion = 43;
// Tab indexes; they must follow the order of the pages array in armar, since elegirPestana and
// Importar address tabs by these values.
enum Pestana { kDatos = 0, kActividades, kRetenciones, kPercepciones, kTotales };

// Wraps a layout in a titled group box, which takes the layout as its own.
QGroupBox* Marco(const QString& titulo, QLayout* capa) {
    auto* g = new QGroupBox(titulo);
    g->setLayout(capa);
    return g;
}

// A read-only label sized for an amount and right-aligned, used for every computed total.
QLabel* VisorImporte(QWidget* padre, const char* nombre) {
    QLabel* l = Visor(padre, nombre, 16);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

frmp210::frmp210(QWidget* padre) : Dialogo(QStringLiteral("frmp210"), kTituloDeclaracion, kTemaAyuda, padre) {
    // The wait cursor lasts while the whole dialog is built and cleared.
    const CursorEspera espera;
    armar();
    // Must run after armar because it touches every widget armar creates; it leaves the form
    // unloaded, with the period fields enabled.
    LimpiarForma();
    elegirPestana(kDatos);
    // The production folder is kept for declaracion::CargarForma.
    carpetaProduccion_ = CarpetaProduccionPrimaria();
    mensajePrincipal(QString());
}

// ------------------------------------------------------------------ armado

void frmp210::armar() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(10, 10, 10, 8);
    raiz->addLayout(cuerpo);
    auto* izquierda = new QVBoxLayout;
    cuerpo->addLayout(izquierda, 1);

    // Contribuyente y período.
    mskCuit_ = Campo(this, "mskCuit", 0, QStringLiteral("99-99999999-9"));
    lblCuit_ = Rotulo(this, QStringLiteral("C.U.I.T."), "lblCuit", mskCuit_);
    cmdSeleccionar_ = BotonSelector(this, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    lblContribuyente_ = Visor(this, "lblContribuyente", 40);
    mskAno_ = Campo(this, "mskAno", 0, QStringLiteral("9999"));
    mskMes_ = Campo(this, "mskMes", 0, QStringLiteral("99"));
    lblAno_ = Rotulo(this, QStringLiteral("Año:"), "lblAno", mskAno_);
    lblMes_ = Rotulo(this, QStringLiteral("Mes:"), "lblMes", mskMes_);
    auto* arriba = Fila({lblCuit_, mskCuit_, cmdSeleccionar_, lblContribuyente_, lblAno_, mskAno_, lblMes_, mskMes_}, false);
    arriba->setStretchFactor(lblContribuyente_, 1);
    izquierda->addLayout(arriba);
    connect(cmdSeleccionar_, &QPushButton::pressed, this, &frmp210::selectorContribuyentes);
    // Runs only when a taxpayer is on show (its name label is filled) and the change is not the
    // code's own; clearing the name label and cuitMostrado_ makes the next lookup read the
    // register again, and the typed text is put back if the clearing altered it.
    connect(mskCuit_, &QLineEdit::textChanged, this, [this] {
        // Otro C.U.I.T. ya no es el contribuyente de la declaración: la ventana se vacía.
        if (!limpiando_ && !lblContribuyente_->text().isEmpty()) {
            const QString escrito = mskCuit_->text();
            LimpiarForma();
            lblContribuyente_->clear();
            cuitMostrado_ = Cuit();
            if (mskCuit_->text() != escrito) AsignarTextoMascara(mskCuit_, escrito);
        }
    });

    // Pestañas.
    TabStrip_ = new QTabWidget(this);
    TabStrip_->setObjectName(QStringLiteral("TabStrip"));
    const QStringList titulos{QStringLiteral("Datos"), QStringLiteral("Actividades o Rubros"), QStringLiteral("Retenciones"),
                              QStringLiteral("Percepciones"), QStringLiteral("Totales")};
    // Created without a parent; addTab below reparents them into the tab widget.
    retenciones_ = new AnexoDeclaracion(kRetencion, kTituloDeclaracion);
    percepciones_ = new AnexoDeclaracion(kPercepcion, kTituloDeclaracion);
    lineas_ = new LineasDeclaracion;
    auto* fraLineas = new QWidget;
    auto* capaLineas = new QVBoxLayout(fraLineas);
    capaLineas->addWidget(lineas_);
    // Same order as titulos and Pestana; the loop below assumes five entries in both arrays.
    QWidget* paginas[] = {armarDatos(), fraLineas, retenciones_, percepciones_, armarTotales()};
    for (int i = 0; i < 5; ++i) {
        paginas[i]->setObjectName(QStringLiteral("fra210(%1)").arg(i));
        TabStrip_->addTab(paginas[i], titulos[i]);
    }
    izquierda->addWidget(TabStrip_, 1);
    connect(TabStrip_, &QTabWidget::currentChanged, this, &frmp210::elegirPestana);
    // Both annexes report to status panels 2 and 3, and on cambio their rows are copied into the
    // matching list of decl_ before recalculating; unlike the lines tab, editado is not called
    // here.
    for (AnexoDeclaracion* a : {retenciones_, percepciones_}) {
        a->panel2 = [this](const QString& t) { mensaje(2, t); };
        a->panel3 = [this](const QString& t) { mensaje(3, t); };
        connect(a, &AnexoDeclaracion::cambio, this, [this, a] {
            (a == retenciones_ ? decl_.retenciones : decl_.percepciones) = a->filas();
            recalcular();
        });
    }
    connect(retenciones_->botonImportar(), &QPushButton::clicked, this, [this] { Importar(kRetencion); });
    connect(percepciones_->botonImportar(), &QPushButton::clicked, this, [this] { Importar(kPercepcion); });
    // A change in the activity lines updates the totals and enables "Actuali&zar".
    connect(lineas_, &LineasDeclaracion::cambio, this, [this] {
        recalcular();
        editado();
    });

    cmdAnterior_ = Boton(this, "cmdAnterior", QStringLiteral("< Anterior"));
    cmdSiguiente_ = Boton(this, "cmdSiguiente", QStringLiteral("Siguiente >"));
    auto* navegacion = new QHBoxLayout;
    navegacion->addStretch(1);
    navegacion->addWidget(cmdAnterior_);
    navegacion->addWidget(cmdSiguiente_);
    izquierda->addLayout(navegacion);
    // Moving tabs goes through currentChanged into elegirPestana, which may send the user back to
    // Datos; the buttons are disabled at either end, so the index stays in range.
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] { TabStrip_->setCurrentIndex(TabStrip_->currentIndex() - 1); });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] { TabStrip_->setCurrentIndex(TabStrip_->currentIndex() + 1); });

    // Órdenes.
    auto* derecha = new QVBoxLayout;
    derecha->setContentsMargins(10, 30, 0, 0);
    cmdActualizar_ = Boton(this, "cmdActualizar", QStringLiteral("Actuali&zar"));
    cmdVistaPrevia_ = Boton(this, "cmdVistaPrevia", QStringLiteral("&Vista Previa"));
    cmdImprimir_ = Boton(this, "cmdImprimir", QStringLiteral("Im&primir"));
    for (QPushButton* b : {cmdActualizar_, cmdVistaPrevia_, cmdImprimir_}) derecha->addWidget(b);
    derecha->addStretch(1);
    derecha->addWidget(botonAyuda(this));
    derecha->addWidget(botonSalir(this));
    cuerpo->addLayout(derecha);
    connect(cmdActualizar_, &QPushButton::clicked, this, [this] { Actualizar(); });
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] { Imprimir(false); });
    connect(cmdVistaPrevia_, &QPushButton::clicked, this, [this] { Imprimir(true); });
    // Hovering over Print or Preview fires QEvent::Enter, which eventFilter turns into a refresh
    // of the approximate amount in panel 1.
    for (QPushButton* b : {cmdVistaPrevia_, cmdImprimir_}) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }

    // Three panels: panel 1 stretches on the left, panels 2 and 3 have a fixed width on the right;
    // mensaje and panel number them from 1.
    barra_ = new QStatusBar(this);
    barra_->setObjectName(QStringLiteral("StatusBar1"));
    barra_->setSizeGripEnabled(false);
    const char* nombres[] = {"Msg", "Msg2", "Msg3"};
    for (int i = 0; i < 3; ++i) {
        paneles_[i] = new QLabel(barra_);
        paneles_[i]->setObjectName(QString::fromLatin1(nombres[i]));
        paneles_[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        if (i > 0) paneles_[i]->setFixedWidth(Pixeles(2000));
        if (i == 0) barra_->addWidget(paneles_[i], 1);
        else barra_->addPermanentWidget(paneles_[i]);
    }
    raiz->addWidget(barra_);

    // Escribir en cualquier campo (salvo el C.U.I.T. y el período) habilita "Actuali&zar".
    for (QLineEdit* c : findChildren<QLineEdit*>()) {
        if (c == mskCuit_ || c == mskAno_ || c == mskMes_ || c == retenciones_->campoCuit() || c == percepciones_->campoCuit() ||
            c == retenciones_->campoImporte() || c == percepciones_->campoImporte())
            continue;
        connect(c, &QLineEdit::textEdited, this, &frmp210::editado);
    }
    // These four totals inputs recalculate on every keystroke, but only once a taxpayer is shown;
    // they are also connected to editado above.
    for (QLineEdit* c : {txtPagoACuenta_, txtSaldoAnterior_, txtFSP_, txtnAporteSolidario_})
        connect(c, &QLineEdit::textEdited, this, [this] {
            if (!limpiando_ && !cuitMostrado_.vacio()) recalcular();
        });
    // textChanged fires on programmatic changes too; cambioFecha filters those through limpiando_.
    for (CampoFecha* f : {fudVencimiento_, fudPago_}) connect(f, &QLineEdit::textChanged, this, &frmp210::cambioFecha);
    for (QRadioButton* o : {optOriginal_, optRectificativa_}) connect(o, &QRadioButton::clicked, this, &frmp210::editado);

    // Enter hace de Tab salvo en las grillas, que lo usan para corregir una fila.
    installEventFilter(this);
    setTabOrder(mskCuit_, mskAno_);
    setTabOrder(mskAno_, mskMes_);
    // The dialog takes the size of its contents and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Builds the Datos page: read-only address labels that mostrarContribuyente fills, the
// original/rectifying choice, the cheque data and the due and payment dates.
QWidget* frmp210::armarDatos() {
    auto* pagina = new QWidget;
    auto* capa = new QVBoxLayout(pagina);
    auto* dom = new QGridLayout;
    lblnCodCalle_ = Visor(pagina, "lblnCodCalle", 6);
    lblcNomCalle_ = Visor(pagina, "lblcNomCalle", 30);
    lblNro_ = Visor(pagina, "lblNro", 6);
    lblPiso_ = Visor(pagina, "lblPiso", 3);
    lblDpto_ = Visor(pagina, "lblDpto", 3);
    lblCodLoca_ = Visor(pagina, "lblCodLoca", 6);
    lblLoca_ = Visor(pagina, "lblLoca", 30);
    lblPostal_ = Visor(pagina, "lblPostal", 8);
    lblProv_ = Visor(pagina, "lblProv", 20);
    dom->addWidget(Rotulo(pagina, QStringLiteral("Calle:")), 0, 0);
    dom->addLayout(Fila({lblnCodCalle_, lblcNomCalle_}), 0, 1);
    dom->addLayout(Fila({Rotulo(pagina, QStringLiteral("Nº:")), lblNro_, Rotulo(pagina, QStringLiteral("Piso:")), lblPiso_,
                         Rotulo(pagina, QStringLiteral("Depto.:")), lblDpto_}),
                   1, 1);
    dom->addWidget(Rotulo(pagina, QStringLiteral("Localidad:")), 2, 0);
    dom->addLayout(Fila({lblCodLoca_, lblLoca_, Rotulo(pagina, QStringLiteral("C.P.:")), lblPostal_}), 2, 1);
    dom->addWidget(Rotulo(pagina, QStringLiteral("Provincia:")), 3, 0);
    dom->addLayout(Fila({lblProv_}), 3, 1);
    capa->addWidget(Marco(QStringLiteral("Domicilio"), dom));

    auto* medio = new QHBoxLayout;
    optOriginal_ = new QRadioButton(QStringLiteral("Original"), pagina);
    optOriginal_->setObjectName(QStringLiteral("optDDJJ(0)"));
    optRectificativa_ = new QRadioButton(QStringLiteral("Rectificativa"), pagina);
    optRectificativa_->setObjectName(QStringLiteral("optDDJJ(1)"));
    auto* ddjj = new QVBoxLayout;
    ddjj->addWidget(optOriginal_);
    ddjj->addWidget(optRectificativa_);
    ddjj->addStretch(1);
    medio->addWidget(Marco(QStringLiteral("DDJJ"), ddjj));

    mskNroCheque_ = Campo(pagina, "mskNroCheque", 10);
    SoloMayusculas(mskNroCheque_);
    // Up to ten letters or digits; declaracionPantalla uppercases the text again when reading it.
    mskNroCheque_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,10}")), mskNroCheque_));
    fudFechaCheque_ = new CampoFecha(pagina, "fudFechaCheque");
    txtBanco_ = Campo(pagina, "txtBanco", 10);
    txtLocaBanco_ = Campo(pagina, "txtLocaBanco", 15);
    auto* cheque = new QGridLayout;
    cheque->addWidget(Rotulo(pagina, QStringLiteral("Nº:"), nullptr, mskNroCheque_), 0, 0);
    cheque->addWidget(mskNroCheque_, 0, 1);
    cheque->addWidget(Rotulo(pagina, QStringLiteral("Fecha:"), nullptr, fudFechaCheque_), 0, 2);
    cheque->addWidget(fudFechaCheque_, 0, 3);
    cheque->addWidget(Rotulo(pagina, QStringLiteral("Banco:"), nullptr, txtBanco_), 1, 0);
    cheque->addWidget(txtBanco_, 1, 1);
    cheque->addWidget(Rotulo(pagina, QStringLiteral("Localidad:"), nullptr, txtLocaBanco_), 1, 2);
    cheque->addWidget(txtLocaBanco_, 1, 3);
    medio->addWidget(Marco(QStringLiteral("Cheque"), cheque), 1);
    capa->addLayout(medio);

    // These two dates feed cambioFecha and the approximate amount computed in montoAproximado.
    fudVencimiento_ = new CampoFecha(pagina, "fudVencimiento");
    fudPago_ = new CampoFecha(pagina, "fudPago");
    auto* pago = Fila({Rotulo(pagina, QStringLiteral("Vencimiento:"), nullptr, fudVencimiento_), fudVencimiento_,
                       Rotulo(pagina, QStringLiteral("Fecha Pago:"), nullptr, fudPago_), fudPago_});
    capa->addWidget(Marco(QStringLiteral("Pago"), pago));
    capa->addStretch(1);
    return pagina;
}

// Builds the Totales page: four editable amounts (column 2, or column 1 for the fund base) and
// computed labels in column 2; the fund base typed in txtFSP_ sits beside its computed fund
// lblFondoSP_.
QWidget* frmp210::armarTotales() {
    auto* pagina = new QWidget;
    auto* g = new QGridLayout(pagina);
    g->setColumnStretch(3, 1);
    // Each editable amount is right-aligned and gets the decimal key filter.
    auto campo = [pagina](const char* nombre) {
        QLineEdit* c = Campo(pagina, nombre, 14, QString(), 16);
        c->setAlignment(Qt::AlignRight);
        FiltroTeclaDecimal::instalar(c);
        return c;
    };
    lblIngresos_ = VisorImporte(pagina, "lblIngresos");
    lblAdicional_ = VisorImporte(pagina, "lblAdicional");
    txtPagoACuenta_ = campo("txtPagoACuenta");
    txtSaldoAnterior_ = campo("txtSaldoAnterior");
    lblRetenciones_ = VisorImporte(pagina, "lblRetenciones");
    lblPercepciones_ = VisorImporte(pagina, "lblPercepciones");
    lblRotuloSaldo_ = Rotulo(pagina, kRotuloSaldo, "lblRotuloSaldo");
    lblSaldo_ = VisorImporte(pagina, "lblSaldo");
    txtFSP_ = campo("txtFSP");
    lblFondoSP_ = VisorImporte(pagina, "lblFondoSP");
    txtnAporteSolidario_ = campo("txtnAporteSolidario");
    lblTotal_ = VisorImporte(pagina, "lblTotal");
    QFont negrita = lblTotal_->font();
    negrita.setBold(true);
    lblTotal_->setFont(negrita);
    int fila = 0;
    // Places one row and advances fila, which is captured by reference so the final stretch lands
    // on the first empty row.
    auto renglon = [&](QLabel* rotulo, QWidget* valor, QWidget* base = nullptr) {
        g->addWidget(rotulo, fila, 0);
        if (base) g->addWidget(base, fila, 1);
        g->addWidget(valor, fila, 2);
        ++fila;
    };
    renglon(Rotulo(pagina, QStringLiteral("Total impuesto sobre Ingresos Brutos:")), lblIngresos_);
    renglon(Rotulo(pagina, QStringLiteral("Adicional 10%-Ley 3565:")), lblAdicional_);
    renglon(Rotulo(pagina, QStringLiteral("Pagos a Cuenta:"), nullptr, txtPagoACuenta_), txtPagoACuenta_);
    renglon(Rotulo(pagina, QStringLiteral("Menos Saldo anterior a favor:"), nullptr, txtSaldoAnterior_), txtSaldoAnterior_);
    renglon(Rotulo(pagina, QStringLiteral("Menos Retenciones:")), lblRetenciones_);
    renglon(Rotulo(pagina, QStringLiteral("Menos Percepciones:")), lblPercepciones_);
    renglon(lblRotuloSaldo_, lblSaldo_);
    renglon(Rotulo(pagina, QStringLiteral("Más fondo para Salud Pública:"), nullptr, txtFSP_), lblFondoSP_, txtFSP_);
    renglon(Rotulo(pagina, QStringLiteral("Aporte Solidario:"), nullptr, txtnAporteSolidario_), txtnAporteSolidario_);
    auto* rotuloTotal = Rotulo(pagina, QStringLiteral("TOTAL A DEPOSITAR:"));
    rotuloTotal->setFont(negrita);
    renglon(rotuloTotal, lblTotal_);
    g->setRowStretch(fila, 1);
    return pagina;
}

// The setup below runs on the first show only, guarded by mostrada_.
void frmp210::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrada_) return;
    mostrada_ = true;
    centrar();
    // Lo que dejó elegido el selector de contribuyentes de otra ventana se toma al activarse.
    if (LeerContribuyente(mskCuit_, lblContribuyente_) && !Digitos(mskCuit_->text()).isEmpty()) {
        lblContribuyente_->clear();
        salirCuit();
        mskCuit_->setFocus();
    }
}

// ------------------------------------------------------------------ estado de la pantalla

void frmp210::mensaje(int panel, const QString& texto) { paneles_[panel - 1]->setText(texto); }

// Out-of-range panel numbers give an empty string instead of indexing paneles_.
QString frmp210::panel(int n) const { return n >= 1 && n <= 3 ? paneles_[n - 1]->text() : QString(); }

// While the period fields are enabled no declaration is loaded, so any tab other than Datos is
// refused; setCurrentIndex(kDatos) re-enters here with kDatos, which passes the check.
void frmp210::elegirPestana(int indice) {
    if (indice < 0 || indice >= TabStrip_->count()) return;
    if (indice != kDatos && mskAno_->isEnabled()) {
        mostrarMensaje(QStringLiteral("Falta C.U.I.T. o Período."), Icono::Critico, Botones::Aceptar, QStringLiteral("Atención"));
        TabStrip_->setCurrentIndex(kDatos);
        mskCuit_->setFocus();
        return;
    }
    // Also lets code call this directly, as the constructor does, and keeps the tab in step.
    if (TabStrip_->currentIndex() != indice) TabStrip_->setCurrentIndex(indice);
    cmdAnterior_->setEnabled(indice > 0);
    cmdSiguiente_->setEnabled(indice < TabStrip_->count() - 1);
    // The taxpayer can be changed only from the Datos tab.
    for (QWidget* w : {static_cast<QWidget*>(cmdSeleccionar_), static_cast<QWidget*>(lblCuit_), static_cast<QWidget*>(mskCuit_),
                       static_cast<QWidget*>(lblContribuyente_)})
        w->setEnabled(indice == kDatos);
    // Panels 2 and 3 are kept only on the Percepciones tab and wiped on every other tab.
    if (indice != kPercepciones) {
        mensaje(2, QString());
        mensaje(3, QString());
    }
    // El foco pasa al primer campo de la pestaña que se muestra (en los campos con máscara, al principio).
    if (indice != kDatos && !TabStrip_->currentWidget()->isAncestorOf(focusWidget())) EnfocarPrimerCampo(TabStrip_->currentWidget());
}

// cargada_ is the flag most handlers check; the period fields are locked while a declaration is
// loaded so the period on screen is the one loaded.
void frmp210::habilitar(bool cargada) {
    cargada_ = cargada;
    lineas_->setEnabled(cargada);
    retenciones_->habilitar(cargada);
    percepciones_->habilitar(cargada);
    for (QWidget* w : {static_cast<QWidget*>(mskAno_), static_cast<QWidget*>(mskMes_), static_cast<QWidget*>(lblAno_),
                       static_cast<QWidget*>(lblMes_)})
        w->setEnabled(!cargada);
}

// Resets the form around the C.U.I.T. already typed: decl_ becomes an empty declaration for it, or
// for an empty Cuit when the text does not parse; limpiando_ mutes the change handlers meanwhile.
void frmp210::LimpiarForma() {
    const CursorEspera espera;
    limpiando_ = true;
    const Cuit cuit = Cuit::deTexto(mskCuit_->text()).value_or(Cuit());
    decl_ = declaracion::LimpiarForma(cuit);
    // Every line edit except the C.U.I.T. is cleared, including the period and the annex fields.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        if (c != mskCuit_) c->clear();
    for (QLabel* l : {lblnCodCalle_, lblcNomCalle_, lblNro_, lblPiso_, lblDpto_, lblCodLoca_, lblLoca_, lblPostal_, lblProv_,
                      lblIngresos_, lblAdicional_, lblRetenciones_, lblPercepciones_, lblSaldo_, lblFondoSP_, lblTotal_})
        l->clear();
    // The four editable amounts show 0 rather than staying empty.
    for (QLineEdit* c : {txtPagoACuenta_, txtSaldoAnterior_, txtFSP_, txtnAporteSolidario_}) MostrarImporte(c, 0);
    lblRotuloSaldo_->setText(kRotuloSaldo);
    optOriginal_->setChecked(true);
    lineas_->limpiar();
    retenciones_->limpiar();
    percepciones_->limpiar();
    // "Siguiente >" is left alone; elegirPestana sets both navigation buttons from the current
    // tab.
    for (QPushButton* b : {cmdAnterior_, cmdActualizar_, cmdVistaPrevia_, cmdImprimir_}) b->setEnabled(false);
    habilitar(false);
    limpiando_ = false;
}

// ------------------------------------------------------------------ teclado y foco

bool frmp210::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Enter && (objeto == cmdImprimir_ || objeto == cmdVistaPrevia_)) montoAproximado();
    return Dialogo::eventFilter(objeto, evento);
}

// Called by the window when focus enters a field: amount inputs switch to their plain value and
// select it for typing, the period fields select their text, and any other field is offered to
// both annexes.
void frmp210::entrarCampo(QWidget* campo) {
    if (lineas_->esCampo(campo)) {
        lineas_->entrar(campo);
    } else if (campo == txtPagoACuenta_ || campo == txtSaldoAnterior_ || campo == txtFSP_ || campo == txtnAporteSolidario_) {
        MostrarImportePlano(static_cast<QLineEdit*>(campo));
        SeleccionarTexto(static_cast<QLineEdit*>(campo));
    } else if (campo == mskAno_ || campo == mskMes_) {
        SeleccionarTexto(static_cast<QLineEdit*>(campo));
    } else {
        retenciones_->entrar(campo);
        percepciones_->entrar(campo);
    }
}

// The counterpart of entrarCampo when focus leaves a field; destino is the widget receiving focus
// and only the annexes use it. Amount inputs get their formatted display back and recalculate once
// a taxpayer is shown.
void frmp210::salirCampo(QWidget* campo, QWidget* destino) {
    if (campo == mskCuit_) {
        salirCuit();
    } else if (campo == mskAno_ || campo == mskMes_) {
        salirPeriodo(static_cast<QLineEdit*>(campo));
    } else if (lineas_->esCampo(campo)) {
        // lineas_->salir reports whether the totals need recalculating.
        if (lineas_->salir(campo)) recalcular();
    } else if (campo == txtPagoACuenta_ || campo == txtSaldoAnterior_ || campo == txtFSP_ || campo == txtnAporteSolidario_) {
        FormatearImporte(static_cast<QLineEdit*>(campo));
        if (!cuitMostrado_.vacio()) recalcular();
    } else {
        retenciones_->salir(campo, destino);
        percepciones_->salir(campo, destino);
    }
}

// ------------------------------------------------------------------ contribuyente y período

void frmp210::selectorContribuyentes() {
    // The C.U.I.T. is emptied under limpiando_ so the textChanged handler does not clear the form
    // a second time; LimpiarForma then does it once.
    limpiando_ = true;
    AsignarTextoMascara(mskCuit_, QString());
    lblContribuyente_->clear();
    limpiando_ = false;
    LimpiarForma();
    cuitMostrado_ = Cuit();
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    // The selection is read under limpiando_ so writing it into the C.U.I.T. field does not
    // trigger the clearing handler.
    limpiando_ = true;
    const bool elegido = LeerContribuyente(mskCuit_, lblContribuyente_);
    limpiando_ = false;
    if (elegido && !Digitos(mskCuit_->text()).isEmpty()) {
        lblContribuyente_->clear();
        salirCuit();
        mskCuit_->setFocus();
    }
}

// Does nothing for an empty C.U.I.T. or while a declaration is loaded; an invalid number is
// reported and the field flagged, and a valid one is looked up and, if found, the declaration is
// loaded when the period allows it.
void frmp210::salirCuit() {
    const QString numero = Digitos(mskCuit_->text());
    if (numero.isEmpty() || cargada_) return;
    if (!ValidarCuit(numero)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(mskCuit_);
        return;
    }
    if (!mostrarContribuyente(Cuit(numero.toLongLong()))) return;
    cargarSiCorresponde();
}

// Returns true without reading when the taxpayer is already on show; a failed read or an unknown
// C.U.I.T. returns false, the latter after a message and flagging the field.
bool frmp210::mostrarContribuyente(Cuit cuit) {
    if (cuit == cuitMostrado_) return true;
    padron::ContribuyenteLeido leido;
    {
        const CursorEspera espera;
        mensaje(1, QStringLiteral("Buscando..."));
        ManejadorEstandar m(windowTitle(), QStringLiteral("Buscar8264Con"));
        const bool bien = m.paso([&] { leido = padron::leerContribuyente(bd(), cuit); });
        mensaje(1, QString());
        if (!bien) return false;
    }
    // leido.datos is empty when the register has no such taxpayer.
    if (!leido.datos) {
        mostrarMensaje(QStringLiteral("Contribuyente no encontrado."), Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(mskCuit_);
        return false;
    }
    const padron::Contribuyente& c = *leido.datos;
    limpiando_ = true;
    lblContribuyente_->setText(c.razonSocial);
    limpiando_ = false;
    lblnCodCalle_->setText(QString::number(c.codigoCalle));
    lblcNomCalle_->setText(c.nombreCalle);
    lblNro_->setText(QString::number(c.numero));
    lblPiso_->setText(c.piso);
    lblDpto_->setText(c.depto);
    lblCodLoca_->setText(QString::number(c.codigoLocalidad));
    // A missing locality leaves locality, postal code and province blank.
    lblLoca_->setText(leido.localidad ? leido.localidad->nombre : QString());
    lblPostal_->setText(leido.localidad ? leido.localidad->codigoPostal : QString());
    lblProv_->setText(leido.localidad ? leido.localidad->provincia : QString());
    // Set last, so a failed lookup leaves the previous value and the next exit retries.
    cuitMostrado_ = cuit;
    return true;
}

// Checks the year or month on leaving it; avisando_ stops this from running again while its own
// message box is open, and nothing is checked once loaded.
void frmp210::salirPeriodo(QLineEdit* campo) {
    if (avisando_ || cargada_) return;
    const QString texto = campo->text().trimmed();
    bool numero = false;
    const int valor = texto.toInt(&numero);
    // Empty or non-numeric text is ignored silently.
    if (!numero || texto.isEmpty()) return;
    QString aviso;
    // The year needs four characters, so "202" is refused; the month must be 1 to 12, so "13" or
    // "00" is refused.
    if (campo == mskAno_ && texto.size() < 4) aviso = QStringLiteral("Año inválido.");
    if (campo == mskMes_ && (valor < 1 || valor > 12)) aviso = QStringLiteral("Mes inválido.");
    if (!aviso.isEmpty()) {
        avisando_ = true;
        mostrarMensaje(aviso, Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        avisando_ = false;
        SenalarError(campo);
        return;
    }
    // Loads only when a C.U.I.T. is typed and its taxpayer was found.
    if (!Digitos(mskCuit_->text()).isEmpty() && !cuitMostrado_.vacio()) cargarSiCorresponde();
}

void frmp210::cargarSiCorresponde() {
    // PeriodoNumerico gives 0 when year and month do not form a period yet, and then nothing is
    // loaded.
    if (PeriodoNumerico(mskAno_->text().trimmed(), mskMes_->text().trimmed()) == 0) return;
    CargarForma();
}

// ------------------------------------------------------------------ carga, cálculo, grabación

Declaracion frmp210::declaracionPantalla() const {
    Declaracion d = decl_;
    Encabezado& e = d.encabezado;
    e.cuit = Cuit::deTexto(mskCuit_->text()).value_or(Cuit());
    e.anio = mskAno_->text().trimmed().toInt();
    e.mes = mskMes_->text().trimmed().toInt();
    e.original = optOriginal_->isChecked();
    e.cheque = mskNroCheque_->text().trimmed().toUpper();
    e.fechaCheque = fudFechaCheque_->fecha();
    e.banco = txtBanco_->text();
    e.localidadBanco = txtLocaBanco_->text();
    e.vencimiento = fudVencimiento_->fecha();
    e.pago = fudPago_->fecha();
    e.pagoACuenta = ValorImporte(txtPagoACuenta_);
    e.saldoAnterior = ValorImporte(txtSaldoAnterior_);
    e.baseFondo = ValorImporte(txtFSP_);
    e.aporteSolidario = ValorImporte(txtnAporteSolidario_);
    d.lineas = lineas_->lineas();
    d.retenciones = retenciones_->filas();
    d.percepciones = percepciones_->filas();
    if (cargada_) d.totales = Calcular(d);
    return d;
}

// SinActividades closes the whole dialog through reject; any other result except Cargada leaves
// the form as it is. Returns true only when a declaration was shown.
bool frmp210::CargarForma() {
    mensaje(1, QStringLiteral("Cargando datos..."));
    Carga carga;
    {
        const CursorEspera espera;
        carga = declaracion::CargarForma(bd(), declaracionPantalla(), carpetaProduccion_);
    }
    mensaje(1, QString());
    if (carga.resultado == ResultadoCarga::SinActividades) {
        reject();
        return false;
    }
    if (carga.resultado != ResultadoCarga::Cargada) return false;
    mostrar(carga.declaracion);
    return true;
}

// limpiando_ keeps the change handlers from recalculating or enabling "Actuali&zar" while fields
// are filled; recalcular runs once at the end, after habilitar has set cargada_.
void frmp210::mostrar(const Declaracion& d) {
    limpiando_ = true;
    decl_ = d;
    const Encabezado& e = d.encabezado;
    AsignarTextoMascara(mskAno_, QString::number(e.anio));
    // The month is zero-padded to two digits, so 3 shows as "03".
    AsignarTextoMascara(mskMes_, QStringLiteral("%1").arg(e.mes, 2, 10, QLatin1Char('0')));
    (e.original ? optOriginal_ : optRectificativa_)->setChecked(true);
    mskNroCheque_->setText(e.cheque);
    fudFechaCheque_->setFecha(e.fechaCheque);
    txtBanco_->setText(e.banco);
    txtLocaBanco_->setText(e.localidadBanco);
    fudVencimiento_->setFecha(e.vencimiento);
    fudPago_->setFecha(e.pago);
    MostrarImporte(txtPagoACuenta_, e.pagoACuenta);
    MostrarImporte(txtSaldoAnterior_, e.saldoAnterior);
    MostrarImporte(txtFSP_, e.baseFondo);
    MostrarImporte(txtnAporteSolidario_, e.aporteSolidario);
    lineas_->mostrar(d.lineas);
    retenciones_->mostrar(e.cuit, d.periodo(), d.retenciones);
    percepciones_->mostrar(e.cuit, d.periodo(), d.percepciones);
    habilitar(true);
    limpiando_ = false;
    recalcular();
}

// Only while loaded, which is also what guarantees declaracionPantalla filled the totals
// dereferenced below.
void frmp210::recalcular() {
    if (limpiando_ || !cargada_) return;
    decl_ = declaracionPantalla();
    const Totales& t = *decl_.totales;
    MostrarImporte(lblIngresos_, t.impuesto);
    MostrarImporte(lblAdicional_, t.adicional);
    MostrarImporte(lblRetenciones_, t.retenciones);
    MostrarImporte(lblPercepciones_, t.percepciones);
    lblRotuloSaldo_->setText(t.rotuloSaldo);
    MostrarImporte(lblSaldo_, t.saldo);
    MostrarImporte(lblFondoSP_, t.fondo);
    MostrarImporte(lblTotal_, t.total);
    montoAproximado();
}

// A database error shows kErrorInteres instead; an empty result leaves panel 1 as it was.
void frmp210::montoAproximado() {
    if (!cargada_ || !decl_.totales) return;
    std::optional<QString> texto;
    try {
        texto = MontoAproximado(bd(), fudVencimiento_->fecha(), fudPago_->fecha(), decl_.totales->total);
    } catch (const ErrorBD&) {
        texto = kErrorInteres;
    }
    if (texto) mensaje(1, *texto);
}

// Only a valid due date enables "Actuali&zar"; clearing it just refreshes the approximate amount.
void frmp210::cambioFecha() {
    if (limpiando_ || !cargada_) return;
    if (fudVencimiento_->fecha().isValid()) cmdActualizar_->setEnabled(true);
    montoAproximado();
}

void frmp210::editado() {
    if (!limpiando_ && cargada_) cmdActualizar_->setEnabled(true);
}

// Saves the screen as it stands; if Grabar fails, decl_ is left unchanged and "Actuali&zar" stays
// enabled. Printing becomes available only after a successful save.
bool frmp210::Actualizar() {
    // Lo escrito en un campo de importe cuenta aunque el foco siga en él.
    if (QWidget* f = focusWidget(); f && (lineas_->esCampo(f) || f == txtPagoACuenta_ || f == txtSaldoAnterior_ || f == txtFSP_ ||
                                          f == txtnAporteSolidario_))
        recalcular();
    const Declaracion d = declaracionPantalla();
    if (!Grabar(bd(), d)) return false;
    decl_ = d;
    cmdVistaPrevia_->setEnabled(true);
    cmdImprimir_->setEnabled(true);
    cmdActualizar_->setEnabled(false);
    return true;
}

// ------------------------------------------------------------------ impresión

bool frmp210::Imprimir(bool vistaPrevia) {
    if (!cargada_) return false;
    recalcular();
    SalidaVentana salida(vistaPrevia, this);
    return ImprimirConAnexos(bd(), {decl_, lblContribuyente_->text()}, salida, [this](const QString& t) { mensaje(1, t); });
}

// Prints a single annex, chosen by tipo, from decl_ as it stands without recalculating.
void frmp210::ImprimirAnexoReP(QChar tipo, bool vistaPrevia) {
    if (!cargada_) return;
    SalidaVentana salida(vistaPrevia, this);
    declaracion::ImprimirAnexoReP(bd(), {decl_, lblContribuyente_->text()}, tipo, salida, [this](const QString& t) { mensaje(1, t); });
}

// ------------------------------------------------------------------ importación de anexos

void frmp210::Importar(QChar tipo) {
    if (!cargada_) return;
    const QString pestana = TabStrip_->tabText(tipo == kRetencion ? kRetenciones : kPercepciones);
    const Encabezado& e = decl_.encabezado;
    // The expected file name is the first three letters of the tab title, "ANEXO", the C.U.I.T.
    // with dashes, the two-digit month and the year; for the Retenciones tab and month 3 it begins
    // "RetANEXO" and ends with "03" and the year.
    const QString patron = pestana.left(3) + QStringLiteral("ANEXO") + e.cuit.conGuiones() +
                           QStringLiteral("%1%2").arg(e.mes, 2, 10, QLatin1Char('0')).arg(e.anio);
    const QStringList archivos = elegirArchivosAbrir(
        QStringLiteral("Importación de %1 (%2.txt)").arg(pestana, patron),
        QStringLiteral("%1 (%2.txt)|%2*.txt").arg(pestana, patron), rutaAplicacion(), kTemaImportacion);
    if (archivos.isEmpty()) return;

    ResultadoImportacion r;
    {
        const CursorEspera espera;
        mensaje(1, QStringLiteral("Espere por favor..."));
        PedidoImportacion pedido;
        pedido.anio = e.anio;
        pedido.mes = e.mes;
        pedido.archivos = archivos;
        pedido.carpetaRegistro = carpetaRegistros();
        // A numbered error aborts the whole import; the cursor is restored by hand because the
        // wait cursor is still in scope when the message opens.
        try {
            r = ImportarAnexo(bd(), pedido);
        } catch (const ErrorNumerado& err) {
            mensaje(1, QString());
            cursorNormal();
            mostrarMensaje(err.descripcion(), Icono::Critico, Botones::Aceptar, QStringLiteral("modPZ210 - CargarArchivos"));
            return;
        }
        mensaje(1, QString());
    }
    // Read errors are reported one per message, and the results log is shown only if the import
    // wrote one.
    for (const ErrorLectura& falla : r.erroresLectura)
        mostrarMensaje(falla.texto(), Icono::Critico, Botones::Aceptar, kTituloAplicacion + QStringLiteral(" (Importa Archivo)"));
    if (QFile::exists(r.registro)) {
        mostrarMensaje(kResultadosGenerados, Icono::Informacion, Botones::Aceptar, kTituloImportacion);
        mostrarRegistro(r.registro, this);
    }
    // Los anexos se vuelven a leer para que las grillas y los totales muestren las filas nuevas; lo
    // escrito en la declaración y todavía no grabado queda como está.
    ManejadorEstandar m(windowTitle(), QStringLiteral("CargarForma"));
    // e refers to decl_.encabezado, so it is still current here; if the read fails, the grids
    // below show the rows decl_ already had.
    m.paso([&] {
        decl_.retenciones = LeerAnexo(bd(), e.cuit, decl_.periodo(), kRetencion);
        decl_.percepciones = LeerAnexo(bd(), e.cuit, decl_.periodo(), kPercepcion);
    });
    retenciones_->mostrar(decl_.encabezado.cuit, decl_.periodo(), decl_.retenciones);
    percepciones_->mostrar(decl_.encabezado.cuit, decl_.periodo(), decl_.percepciones);
    recalcular();
}

}  // namespace rvx
