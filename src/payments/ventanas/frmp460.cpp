/*
 * Dialog that edits, saves and prints a taxpayer's payment voucher on two tabs: address and cheque
 * data first, then per-tax amounts with due and payment dates. Leaving the CUIT field loads the
 * taxpayer (contribuyente_) and the saved voucher (guardado_) and copies both into the fields.
 * Entering a period other than the saved one zeroes the amounts. Amount edits recompute the total
 * through volante::SumaTodos, and the Ingresos Brutos amount also recomputes the due date. Activa
 * disables the print buttons and Desactiva enables them; grabar calls Desactiva after a save. Both
 * print buttons build DatosImpresion from the screen and hand a window output to ImprimirVolante.
 */
#include "payments/ventanas/frmp460.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/centrar.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/salidaventana.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "payments/impresionvolante.h"

namespace rvx {

using namespace volante;

namespace {

// Tab indices, in the same order as the addTab calls in armar. mostrarPagina and the
// Anterior/Siguiente buttons rely on kDatos being below kTotales.
constexpr int kDatos = 0;
constexpr int kTotales = 1;
const QString kAtencion = QStringLiteral("Atención");

QLabel* encabezado(QWidget* padre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// armar must create every widget before conectar installs filters and signals. IniciaForma then
// runs with the handlers connected, clears the fields but keeps the CUIT, and Activa leaves
// printing off until a save. mostrarPagina sets the initial state of the navigation buttons.
frmp460::frmp460(QWidget* padre) : Dialogo(QStringLiteral("frmp460"), kTitulo, kTemaAyuda, padre) {
    armar();
    conectar();
    IniciaForma(false);
    Activa();
    mostrarPagina(kDatos);
}

// ------------------------------------------------------------------ armado

void frmp460::armar() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 10, 10, 8);
    cuerpo->setSpacing(8);
    raiz->addLayout(cuerpo);

    // Contribuyente y período, siempre a la vista.
    auto* fraContribuyente = new QGroupBox(this);
    fraContribuyente->setObjectName(QStringLiteral("fraContribuyente"));
    mskCuit_ = Campo(fraContribuyente, "mskCuit", 0, QStringLiteral("99-99999999-9"));
    cmdSeleccionar_ = BotonSelector(fraContribuyente, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    lblContribuyente_ = Visor(fraContribuyente, "lblContribuyente", 30);
    mskAno_ = Campo(fraContribuyente, "mskAno", 0, QStringLiteral("9999"));
    mskMes_ = Campo(fraContribuyente, "mskMes", 0, QStringLiteral("99"));
    auto* filaArriba = new QHBoxLayout(fraContribuyente);
    filaArriba->addWidget(Rotulo(fraContribuyente, QStringLiteral("C.U.I.T."), "lblTCuit", mskCuit_));
    filaArriba->addWidget(mskCuit_);
    filaArriba->addWidget(cmdSeleccionar_);
    filaArriba->addWidget(lblContribuyente_, 1);
    filaArriba->addSpacing(10);
    filaArriba->addWidget(Rotulo(fraContribuyente, QStringLiteral("Año:"), "lblTAno", mskAno_));
    filaArriba->addWidget(mskAno_);
    filaArriba->addWidget(Rotulo(fraContribuyente, QStringLiteral("Mes:"), "lblTMes", mskMes_));
    filaArriba->addWidget(mskMes_);
    cuerpo->addWidget(fraContribuyente);

    // Pestañas a la izquierda, órdenes a la derecha.
    TabStrip_ = new QTabWidget(this);
    TabStrip_->setObjectName(QStringLiteral("TabStrip"));
    TabStrip_->addTab(armarDatos(), QStringLiteral("Dat&os"));
    TabStrip_->addTab(armarTotales(), QStringLiteral("&Totales"));
    TabStrip_->tabBar()->setTabData(kDatos, QStringLiteral("Datos"));
    TabStrip_->tabBar()->setTabData(kTotales, QStringLiteral("Totales"));

    cmdActualizar_ = Boton(this, "cmdActualizar", QStringLiteral("Actuali&zar"));
    cmdVistaPrevia_ = Boton(this, "cmdVistaPrevia", QStringLiteral("&Vista Previa"));
    cmdImprimir_ = Boton(this, "cmdImprimir", QStringLiteral("Im&primir"));
    cmdAyuda_ = botonAyuda(this, "cmdAyuda");
    cmdSalir_ = botonSalir(this, "cmdSalir");
    auto* botones = new QVBoxLayout;
    // Command buttons are stacked in one column; the trailing stretch keeps them at the top.
    for (QPushButton* b : {cmdActualizar_, cmdVistaPrevia_, cmdImprimir_, cmdAyuda_, cmdSalir_}) botones->addWidget(b);
    botones->addStretch(1);

    cmdAnterior_ = Boton(this, "cmdAnterior", QStringLiteral("< Anterior"));
    cmdSiguiente_ = Boton(this, "cmdSiguiente", QStringLiteral("Siguiente >"));
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(TabStrip_, 1);
    auto* navegacion = Fila({cmdAnterior_, cmdSiguiente_}, false);
    // The stretch at index 0 pushes Anterior and Siguiente to the right edge.
    navegacion->insertStretch(0, 1);
    izquierda->addLayout(navegacion);

    auto* medio = new QHBoxLayout;
    medio->addLayout(izquierda, 1);
    medio->addLayout(botones);
    cuerpo->addLayout(medio, 1);

    sbr210_ = new QStatusBar(this);
    sbr210_->setObjectName(QStringLiteral("sbr210"));
    sbr210_->setSizeGripEnabled(false);
    raiz->addWidget(sbr210_);

    // The explicit order goes from CUIT straight to year and then month, skipping the selector
    // button and the name label that sit between them.
    setTabOrder(mskCuit_, mskAno_);
    setTabOrder(mskAno_, mskMes_);
    // With a fixed size constraint the dialog always takes the layout's size hint, so the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmp460::armarDatos() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("fra460(0)"));
    auto* capa = new QVBoxLayout(pagina);

    auto* fraDomicilio = new QGroupBox(QStringLiteral("Domicilio"), pagina);
    fraDomicilio->setObjectName(QStringLiteral("fraDomicilio"));
    lblnCodCalle_ = Visor(fraDomicilio, "lblnCodCalle", 6);
    lblcNomCalle_ = Visor(fraDomicilio, "lblcNomCalle", 22);
    lblNro_ = Visor(fraDomicilio, "lblNro", 6);
    lblPiso_ = Visor(fraDomicilio, "lblPiso", 3);
    lblDpto_ = Visor(fraDomicilio, "lblDpto", 4);
    lblCodLoca_ = Visor(fraDomicilio, "lblCodLoca", 6);
    lblLoca_ = Visor(fraDomicilio, "lblLoca", 22);
    lblPostal_ = Visor(fraDomicilio, "lblPostal", 6);
    lblProv_ = Visor(fraDomicilio, "lblProv", 22);
    auto* grilla = new QGridLayout(fraDomicilio);
    grilla->addWidget(new QLabel(QStringLiteral("Calle:"), fraDomicilio), 0, 0);
    grilla->addLayout(Fila({lblnCodCalle_, lblcNomCalle_}), 0, 1);
    grilla->addWidget(new QLabel(QStringLiteral("Nº:"), fraDomicilio), 1, 0);
    grilla->addLayout(Fila({lblNro_, new QLabel(QStringLiteral("Piso:"), fraDomicilio), lblPiso_,
                            new QLabel(QStringLiteral("Depto.:"), fraDomicilio), lblDpto_}),
                      1, 1);
    grilla->addWidget(new QLabel(QStringLiteral("Localidad:"), fraDomicilio), 2, 0);
    grilla->addLayout(Fila({lblCodLoca_, lblLoca_}), 2, 1);
    grilla->addWidget(new QLabel(QStringLiteral("C.P.:"), fraDomicilio), 3, 0);
    grilla->addLayout(Fila({lblPostal_, new QLabel(QStringLiteral("Provincia:"), fraDomicilio), lblProv_}), 3, 1);
    capa->addWidget(fraDomicilio);

    auto* fraCheque = new QGroupBox(QStringLiteral("Cheque"), pagina);
    fraCheque->setObjectName(QStringLiteral("fraCheque"));
    mskNroCheque_ = Campo(fraCheque, "mskNroCheque", 0, QStringLiteral(">nnnnnnnnnn"));
    fudFechaCheque_ = new CampoFecha(fraCheque, "fudFechaCheque");
    txtBanco_ = Campo(fraCheque, "txtBanco", 10);
    txtLocaBanco_ = Campo(fraCheque, "txtLocaBanco", 15);
    auto* grillaCheque = new QGridLayout(fraCheque);
    grillaCheque->addWidget(Rotulo(fraCheque, QStringLiteral("Nº:"), "lblTCheque", mskNroCheque_), 0, 0);
    grillaCheque->addWidget(mskNroCheque_, 0, 1, Qt::AlignLeft);
    grillaCheque->addWidget(Rotulo(fraCheque, QStringLiteral("Fecha:"), "lblTFechaCheque", fudFechaCheque_), 0, 2);
    grillaCheque->addWidget(fudFechaCheque_, 0, 3, Qt::AlignLeft);
    grillaCheque->addWidget(Rotulo(fraCheque, QStringLiteral("Banco:"), "lblTBanco", txtBanco_), 1, 0);
    grillaCheque->addWidget(txtBanco_, 1, 1, Qt::AlignLeft);
    grillaCheque->addWidget(Rotulo(fraCheque, QStringLiteral("Localidad:"), "lblTLocaBanco", txtLocaBanco_), 1, 2);
    grillaCheque->addWidget(txtLocaBanco_, 1, 3, Qt::AlignLeft);
    grillaCheque->setColumnStretch(4, 1);
    capa->addWidget(fraCheque);
    capa->addStretch(1);
    return pagina;
}

QWidget* frmp460::armarTotales() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("fra460(1)"));
    auto* capa = new QHBoxLayout(pagina);
    auto* grilla = new QGridLayout;
    grilla->setVerticalSpacing(3);
    grilla->addWidget(encabezado(pagina, QStringLiteral("IMPUESTOS")), 0, 0);
    grilla->addWidget(encabezado(pagina, QStringLiteral("IMPORTE A PAGAR")), 0, 1, Qt::AlignRight);
    // Builds one field per tax in Impuestos() order. Rows start at 1 because row 0 holds the
    // headers. importes_[i] uses the same index as importe(i) and volante::SumaTodos.
    for (int i = 0; i < kCantidadImpuestos; ++i) {
        const QByteArray nombre = Impuestos()[i].campo.toLatin1();
        QLineEdit* c = Campo(pagina, nombre.constData(), 11, QString(), 14);
        c->setAlignment(Qt::AlignRight);
        if (i == Adicional) {
            // Sale de Ingresos Brutos: se ve, no se escribe.
            c->setReadOnly(true);
            c->setFocusPolicy(Qt::NoFocus);
        } else {
            FiltroTeclaDecimal::instalar(c);
        }
        importes_[i] = c;
        grilla->addWidget(Rotulo(pagina, Impuestos()[i].rotulo, nullptr, c), i + 1, 0);
        grilla->addWidget(c, i + 1, 1, Qt::AlignRight);
    }
    MskTotalAPagar_ = Campo(pagina, "MskTotalAPagar", 14, QString(), 14);
    MskTotalAPagar_->setAlignment(Qt::AlignRight);
    MskTotalAPagar_->setReadOnly(true);
    MskTotalAPagar_->setFocusPolicy(Qt::NoFocus);
    QFont negrita = MskTotalAPagar_->font();
    negrita.setBold(true);
    MskTotalAPagar_->setFont(negrita);
    auto* rotuloTotal = encabezado(pagina, QStringLiteral("Total a Pagar:"));
    // The total row comes right after the last tax row, at kCantidadImpuestos + 1.
    grilla->addWidget(rotuloTotal, kCantidadImpuestos + 1, 0);
    grilla->addWidget(MskTotalAPagar_, kCantidadImpuestos + 1, 1, Qt::AlignRight);
    capa->addLayout(grilla);
    capa->addSpacing(12);

    auto* fraPago = new QGroupBox(QStringLiteral("Pago"), pagina);
    fraPago->setObjectName(QStringLiteral("fraPago"));
    fudVencimiento_ = new CampoFecha(fraPago, "fudVencimiento");
    fudPago_ = new CampoFecha(fraPago, "fudPago");
    auto* grillaPago = new QGridLayout(fraPago);
    grillaPago->addWidget(Rotulo(fraPago, QStringLiteral("Vencimiento:"), "lblTVencimiento", fudVencimiento_), 0, 0);
    grillaPago->addWidget(fudVencimiento_, 0, 1);
    grillaPago->addWidget(Rotulo(fraPago, QStringLiteral("Fecha Pago:"), "lblTPago", fudPago_), 1, 0);
    grillaPago->addWidget(fudPago_, 1, 1);
    auto* derecha = new QVBoxLayout;
    derecha->addStretch(1);
    derecha->addWidget(fraPago);
    capa->addLayout(derecha);
    return pagina;
}

void frmp460::conectar() {
    // The filter goes on the dialog and on every child that exists now, menus excepted. Widgets
    // created after this call do not get it.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(w)) continue;
        w->installEventFilter(this);
    }
    connect(TabStrip_, &QTabWidget::currentChanged, this, &frmp460::elegirPestana);
    // These only change the index; currentChanged then runs elegirPestana, which does the checks.
    // mostrarPagina disables whichever button would step past either end.
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] { TabStrip_->setCurrentIndex(TabStrip_->currentIndex() - 1); });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] { TabStrip_->setCurrentIndex(TabStrip_->currentIndex() + 1); });
    connect(cmdActualizar_, &QPushButton::clicked, this, &frmp460::grabar);
    // SumaTodos runs first, so the Adicional and total fields match the current amounts before
    // they are read for printing. Desactiva then leaves the print buttons on.
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] {
        SumaTodos();
        Imprimir(kPlantilla);
        Desactiva();
    });
    connect(cmdVistaPrevia_, &QPushButton::clicked, this, [this] {
        SumaTodos();
        VistaPrevia(kPlantilla);
        Desactiva();
    });

    // textEdited fires only on user typing, not on setText. nCuit is updated only when the digits
    // parse. Any edit after a taxpayer was loaded clears the form while keeping the CUIT, so old
    // data never sits next to a new CUIT.
    connect(mskCuit_, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString d = Cuit::sinSeparadores(texto);
        bool ok = false;
        const double n = d.toDouble(&ok);
        if (ok) nCuit = n;
        if (!lblContribuyente_->text().isEmpty()) IniciaForma(false);
    });
    // Adicional gets no handler because SumaTodos writes it. Every other amount change re-sums,
    // and an Ingresos Brutos change also recomputes the due date.
    for (int i = 0; i < kCantidadImpuestos; ++i) {
        if (i == Adicional) continue;
        connect(importes_[i], &QLineEdit::textChanged, this, [this, i] {
            SumaTodos();
            if (i == IngresosBrutos) AsignarVencimiento();
        });
    }
    // Every amount change reaches this handler through the total that SumaTodos writes. Actualizar
    // is enabled only once a taxpayer is loaded.
    connect(MskTotalAPagar_, &QLineEdit::textChanged, this, [this] {
        if (tieneContribuyente()) cmdActualizar_->setEnabled(true);
        estimarRecargo();
    });
    connect(fudVencimiento_, &QLineEdit::textChanged, this, [this] { cambioFecha(true); });
    connect(fudPago_, &QLineEdit::textChanged, this, [this] { cambioFecha(false); });
    // El cheque cambiado todavía no está grabado: no se imprime lo que no se grabó.
    for (QLineEdit* c : {txtBanco_, txtLocaBanco_, mskNroCheque_, static_cast<QLineEdit*>(fudFechaCheque_)})
        connect(c, &QLineEdit::textEdited, this, &frmp460::Activa);
}

void frmp460::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centering happens only on the first show. Later re-shows keep wherever the user moved the
    // dialog.
    if (mostrada_) return;
    mostrada_ = true;
    CentrarFormulario(this);
}

// ------------------------------------------------------------------ teclado y foco

bool frmp460::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Only the four standard modifiers are compared, so other modifier flags do not block the
        // match, while Ctrl+Shift+C does not count as Ctrl+C.
        const auto mods = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
        if (mods == Qt::ControlModifier && tecla->key() == Qt::Key_C) {
            selectorContribuyentes();
            // The key is consumed, so the focused field never receives Ctrl+C.
            return true;
        }
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        // Text-producing keys, Backspace and Delete count as typing; navigation keys do not. The
        // CUIT field is excluded because editing it reloads the form instead of changing the
        // voucher.
        const bool escribe = !tecla->text().isEmpty() && (tecla->text().at(0).isPrint() || tecla->key() == Qt::Key_Backspace ||
                                                          tecla->key() == Qt::Key_Delete);
        if (campo && campo != mskCuit_ && !campo->isReadOnly() && escribe) cmdActualizar_->setEnabled(true);
    } else if (evento->type() == QEvent::MouseButtonPress && objeto == cmdSeleccionar_ &&
               static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        // The left press on the selector button is consumed and opens the selector directly, so
        // the button's own click handling never runs.
        selectorContribuyentes();
        return true;
    }
    return Dialogo::eventFilter(objeto, evento);
}

// On entering an amount field, the value is shown without thousands separators so it can be typed
// over. For example, 1234.50 becomes 1234.5 under the "0.##" format. Unparsable text becomes
// empty.
void frmp460::entrarCampo(QWidget* campo) {
    for (int i = 0; i < kCantidadImpuestos; ++i) {
        if (campo != importes_[i]) continue;
        // Para escribir: el número sin separador de miles.
        const auto v = LeerImporte(importes_[i]->text());
        importes_[i]->setText(v ? formatearNumero(*v, QStringLiteral("0.##")) : QString());
        SeleccionarTexto(importes_[i]);
        return;
    }
}

void frmp460::salirCampo(QWidget* campo, QWidget* destino) {
    if (campo == mskCuit_) {
        // When focus moves to the selector button, CUIT validation is skipped so a partial CUIT
        // does not raise an error just before the selector opens.
        if (destino != cmdSeleccionar_) salirCuit();
        return;
    }
    if (campo == mskAno_ || campo == mskMes_) {
        salirPeriodo(static_cast<QLineEdit*>(campo));
        return;
    }
    for (int i = 0; i < kCantidadImpuestos; ++i) {
        if (campo != importes_[i]) continue;
        const auto v = LeerImporte(importes_[i]->text());
        // Unparsable text is shown as 0 once the field is left.
        mostrarImporte(importes_[i], v.value_or(0));
        // Only a rounded Ingresos Brutos value that differs from the saved voucher marks the
        // amount as changed. That flag feeds AsignarVencimiento, and IniciaFormulario resets it.
        if (i == IngresosBrutos && v && guardado_ && Redondear(*v) != guardado_->importes[IngresosBrutos]) ingresosCambiados_ = true;
        return;
    }
}

// ------------------------------------------------------------------ pestañas

void frmp460::elegirPestana(int indice) {
    // The guard ignores the currentChanged signal raised by this function's own setCurrentIndex
    // and by mostrarPagina.
    if (cambiandoPestana_) return;
    // Moving to Totales first needs controlarArriba; if that fails, the tab snaps back to Datos.
    // On success, year and month are disabled, and in this file only IniciaForma enables them
    // again.
    if (indice == kTotales && !controlarArriba()) {
        cambiandoPestana_ = true;
        TabStrip_->setCurrentIndex(kDatos);
        cambiandoPestana_ = false;
        indice = kDatos;
    } else if (indice == kTotales) {
        mskAno_->setEnabled(false);
        mskMes_->setEnabled(false);
    }
    mostrarPagina(indice);
    // Al cambiar de pestaña el vencimiento se vuelve a calcular en el próximo cambio.
    fudVencimiento_->clear();
    // This may zero every amount when the period differs from the saved voucher.
    CompruebaParaAcerarTotales();
    // El foco al final: al entrar, el campo muestra para escribir el importe ya puesto en cero.
    if (indice == kTotales) importes_[IngresosBrutos]->setFocus();
}

// Lo que hace falta para pasar a los importes; el primer dato que falta se señala.
bool frmp460::controlarArriba() {
    // Checks run in order: CUIT, then month, then year, and only the first failure is reported.
    // For example, an empty month together with an invalid year reports "Falta Mes.".
    QLineEdit* campo = nullptr;
    QString texto, titulo = kAtencion;
    const QString cuit = Cuit::sinSeparadores(mskCuit_->text());
    const QString mes = mskMes_->text().trimmed(), anio = mskAno_->text().trimmed();
    if (cuit.isEmpty()) campo = mskCuit_, texto = QStringLiteral("Falta Cuit");
    else if (!ValidarCuit(cuit)) campo = mskCuit_, texto = QStringLiteral("Cuit no válido");
    else if (mes.isEmpty()) campo = mskMes_, texto = QStringLiteral("Falta Mes.");
    else if (!mesValido(numeroDeTexto(mes))) campo = mskMes_, texto = QStringLiteral("Mes no válido.");
    else if (anio.isEmpty()) campo = mskAno_, texto = QStringLiteral("Falta año.");
    else if (!anioValido(numeroDeTexto(anio))) campo = mskAno_, texto = QStringLiteral("Año no válido."), titulo = QStringLiteral("Atencion");
    if (!campo) return true;
    mostrarMensaje(texto, Icono::Critico, Botones::Aceptar, titulo);
    // Returning to Datos also re-enables the CUIT field and the selector, so the flagged field can
    // take focus.
    mostrarPagina(kDatos);
    campo->setFocus();
    return false;
}

// pestana_ records the logical page. A programmatic tab change is wrapped in cambiandoPestana_ so
// elegirPestana ignores it. The CUIT field, the selector and the name label are enabled only on
// Datos.
void frmp460::mostrarPagina(int indice) {
    pestana_ = indice;
    if (TabStrip_->currentIndex() != indice) {
        cambiandoPestana_ = true;
        TabStrip_->setCurrentIndex(indice);
        cambiandoPestana_ = false;
    }
    cmdAnterior_->setEnabled(indice > kDatos);
    cmdSiguiente_->setEnabled(indice < kTotales);
    const bool primera = indice == kDatos;
    cmdSeleccionar_->setEnabled(primera);
    mskCuit_->setEnabled(primera);
    lblContribuyente_->setEnabled(primera);
}

// ------------------------------------------------------------------ contribuyente

void frmp460::salirCuit() {
    const QString digitos = Cuit::sinSeparadores(mskCuit_->text());
    if (digitos.isEmpty()) return;
    // nCuit takes the typed digits before validation, so it reflects the field even when the CUIT
    // is rejected.
    nCuit = digitos.toDouble();
    if (!ValidarCuit(digitos)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, kTitulo);
        SenalarError(mskCuit_);
        return;
    }
    // ExisteContribuyente also fills contribuyente_, which cargarContribuyente then shows.
    if (!ExisteContribuyente(nCuit)) {
        mostrarMensaje(QStringLiteral("Contribuyente no encontrado."), Icono::Critico, Botones::Aceptar, kTitulo);
        SenalarError(mskCuit_);
        return;
    }
    // Any CUIT edit clears the label, so a non-empty label means the CUIT is unchanged since the
    // last load and the fields are left as they are.
    if (!lblContribuyente_->text().isEmpty()) return;  // ya está cargado
    cargarContribuyente();
}

// ExisteBoleta must come before IniciaFormulario, which copies guardado_ into the fields. Activa
// then keeps printing off until a save.
void frmp460::cargarContribuyente() {
    ExisteBoleta();
    IniciaFormulario();
    Activa();
    lblContribuyente_->setText(contribuyente_ ? contribuyente_->razonSocial : QString());
}

void frmp460::selectorContribuyentes() {
    // Clears everything, CUIT included, before the selector opens, so a cancelled selection leaves
    // an empty form. Focus goes to the year afterwards in either case.
    IniciaForma(true);
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    if (LeerContribuyente(mskCuit_, lblContribuyente_) && !lblContribuyente_->text().isEmpty()) {
        const QString digitos = Cuit::sinSeparadores(mskCuit_->text());
        nCuit = digitos.toDouble();
        // The selected CUIT is validated and read again, so contribuyente_ is filled before
        // cargarContribuyente uses it.
        if (ValidarCuit(digitos) && ExisteContribuyente(nCuit)) cargarContribuyente();
    }
    mskAno_->setFocus();
}

bool frmp460::ExisteContribuyente(double cuit) {
    // The reset happens first, so a failed read leaves no taxpayer. A numbered error is shown, not
    // rethrown, and the function returns false.
    contribuyente_.reset();
    try {
        contribuyente_ = volante::LeerContribuyente(bd(), Cuit(qint64(cuit)));
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(e.descripcion());
    }
    return tieneContribuyente();
}

bool frmp460::ExisteBoleta() {
    guardado_.reset();
    // The flag is set even when the read fails or finds nothing. That enables
    // CompruebaParaAcerarTotales, which then zeroes amounts whenever there is no saved voucher.
    boletaLeida_ = true;
    try {
        guardado_ = LeerVolante(bd(), Cuit(qint64(nCuit)));
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(e.descripcion());
    }
    return guardado_.has_value();
}

// With blnCuit true, the CUIT and nCuit are cleared too; false keeps the typed CUIT. The amounts
// are zeroed and year and month are enabled again.
void frmp460::IniciaForma(bool blnCuit) {
    lblContribuyente_->clear();
    for (QLabel* l : {lblnCodCalle_, lblcNomCalle_, lblNro_, lblPiso_, lblDpto_, lblCodLoca_, lblLoca_, lblPostal_, lblProv_}) l->clear();
    for (QLineEdit* c : {txtBanco_, txtLocaBanco_}) c->clear();
    for (CampoFecha* f : {fudFechaCheque_, fudVencimiento_, fudPago_}) f->clear();
    for (QLineEdit* c : {mskAno_, mskMes_, mskNroCheque_}) AsignarTextoMascara(c, QString());
    if (blnCuit) {
        AsignarTextoMascara(mskCuit_, QString());
        nCuit = 0;
    }
    AcerarTotales();
    mskAno_->setEnabled(true);
    mskMes_->setEnabled(true);
}

void frmp460::IniciaFormulario() {
    if (contribuyente_) {
        const auto& c = *contribuyente_;
        lblContribuyente_->setText(c.razonSocial);
        lblnCodCalle_->setText(c.codigoCalle);
        lblcNomCalle_->setText(c.nombreCalle);
        lblNro_->setText(c.numero);
        lblPiso_->setText(c.piso);
        lblDpto_->setText(c.depto);
        lblCodLoca_->setText(c.codigoLocalidad);
        lblLoca_->setText(c.localidad);
        lblPostal_->setText(c.codigoPostal);
        lblProv_->setText(c.provincia);
    }
    if (guardado_) {
        const auto& v = *guardado_;
        // A saved voucher without a year or month leaves that field empty.
        AsignarTextoMascara(mskAno_, v.anio ? QString::number(*v.anio) : QString());
        AsignarTextoMascara(mskMes_, v.mes ? QString::number(*v.mes) : QString());
        for (int i = 0; i < kCantidadImpuestos; ++i) mostrarImporte(importes_[i], v.importes[i]);
        txtBanco_->setText(v.banco);
        txtLocaBanco_->setText(v.localidadBanco);
        fudFechaCheque_->setFecha(v.fechaCheque);
        fudVencimiento_->setFecha(v.vencimiento);
        fudPago_->setFecha(v.fechaPago);
        AsignarTextoMascara(mskNroCheque_, v.cheque);
    }
    // Cleared so that loaded amounts never count as an Ingresos Brutos change.
    ingresosCambiados_ = false;
}

// ------------------------------------------------------------------ período, vencimiento, totales

void frmp460::salirPeriodo(QLineEdit* campo) {
    // Errors are flagged only on the field being left, and only when it is non-empty. The period
    // is compared against the saved one only when both year and month are valid.
    const int anio = numeroDeTexto(mskAno_->text()), mes = numeroDeTexto(mskMes_->text());
    const bool anioBien = anioValido(anio), mesBien = mesValido(mes);
    if (campo == mskAno_ && !anioBien && !mskAno_->text().trimmed().isEmpty()) SenalarError(mskAno_);
    if (campo == mskMes_ && !mesBien && !mskMes_->text().trimmed().isEmpty()) SenalarError(mskMes_);
    if (anioBien && mesBien) CompruebaParaAcerarTotales();
    const auto ib = importe(IngresosBrutos);
    if (ib && *ib != 0) AsignarVencimiento();
}

void frmp460::CompruebaParaAcerarTotales() {
    // Nothing happens until a voucher read has been attempted, so amounts are never zeroed before
    // a taxpayer is loaded.
    if (!boletaLeida_) return;
    for (QLineEdit* c : {mskAno_, mskMes_}) {
        bool ok = false;
        c->text().trimmed().toInt(&ok);
        // Unparsable year or month text becomes "0", so the comparison below always uses numbers.
        if (!ok) AsignarTextoMascara(c, QStringLiteral("0"));
    }
    const int anio = numeroDeTexto(mskAno_->text()), mes = numeroDeTexto(mskMes_->text());
    // The period matches only when a saved voucher exists and both year and month are equal. For
    // example, saved month 5 against typed month 6 sets periodoDistinto_ and zeroes the amounts. A
    // saved voucher without a month never matches.
    if (guardado_ && guardado_->anio == anio && guardado_->mes == mes) {
        periodoDistinto_ = false;
        return;
    }
    periodoDistinto_ = true;
    AcerarTotales();
}

void frmp460::AcerarTotales() {
    // Each zeroed field raises textChanged and re-sums. The final SumaTodos covers the Adicional
    // and total fields.
    for (QLineEdit* c : importes_) mostrarImporte(c, 0);
    SumaTodos();
}

// Collects the form state into DatosVencimiento, and volante::AsignarVencimiento chooses the
// action: clear both dates, set the due date, or leave both untouched. A numbered error is shown.
// The function returns true in every case.
bool frmp460::AsignarVencimiento() {
    DatosVencimiento d;
    d.contribuyente = tieneContribuyente();
    d.anio = numeroDeTexto(mskAno_->text());
    d.mes = numeroDeTexto(mskMes_->text());
    d.ingresos = importe(IngresosBrutos);
    d.vencimientoVacio = fudVencimiento_->vacio();
    d.periodoDistinto = periodoDistinto_;
    d.ingresosCambiados = ingresosCambiados_;
    if (guardado_) d.guardado = guardado_->vencimiento;
    d.cuit = Cuit(qint64(nCuit));
    try {
        const Vencimiento v = volante::AsignarVencimiento(bd(), d);
        if (v.accion == Vencimiento::VaciarFechas) {
            fudVencimiento_->clear();
            fudPago_->clear();
        } else if (v.accion == Vencimiento::Poner) {
            fudVencimiento_->setFecha(v.fecha);
        }
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(cuadroError(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar, kTitulo);
    }
    return true;
}

void frmp460::SumaTodos() {
    CamposImportes campos;
    // A missing or unparsable amount goes in as nullopt, not 0. volante::SumaTodos decides whether
    // Adicional is rewritten; it is written only when s.adicional has a value.
    for (int i = 0; i < kCantidadImpuestos; ++i) campos[i] = importe(i);
    const Suma s = volante::SumaTodos(campos);
    if (s.adicional) mostrarImporte(importes_[Adicional], *s.adicional);
    mostrarImporte(MskTotalAPagar_, s.total);
}

// Returns nullopt for empty or unparsable text, so callers can tell a missing Ingresos Brutos from
// a zero one. Other values are rounded through Redondear.
std::optional<double> frmp460::importe(int i) const {
    const auto v = LeerImporte(importes_[i]->text());
    if (!v) return std::nullopt;
    return Redondear(*v);
}

volante::Importes frmp460::importes() const {
    volante::Importes r{};
    // Missing amounts become 0 here, for saving and for printing.
    for (int i = 0; i < kCantidadImpuestos; ++i) r[i] = importe(i).value_or(0);
    return r;
}

void frmp460::mostrarImporte(QLineEdit* campo, double valor) {
    QPalette p = campo->palette();
    // Negative values are drawn in red; all others use the dialog's button-text color.
    p.setColor(QPalette::Text, valor < 0 ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
    campo->setPalette(p);
    const QString t = FormatoImporte(valor);
    // The text is written only when it changes. This avoids extra textChanged signals and keeps
    // SumaTodos and the total handler from running again for nothing.
    if (campo->text() != t) campo->setText(t);
}

// A due-date change also turns printing off through Activa; a payment-date change only enables
// Actualizar. The due date is recomputed only when it is valid, the total parses and Ingresos
// Brutos is nonzero.
void frmp460::cambioFecha(bool vencimiento) {
    if (tieneContribuyente()) {
        cmdActualizar_->setEnabled(true);
        if (vencimiento) Activa();
    }
    const auto ib = importe(IngresosBrutos);
    if (fudVencimiento_->fecha().isValid() && LeerImporte(MskTotalAPagar_->text()) && ib && *ib != 0) AsignarVencimiento();
    estimarRecargo();
}

// Needs a valid due date and a parseable total. If EstimacionRecargo returns nullopt, the status
// bar keeps its message; an empty text clears it; any other text replaces it.
void frmp460::estimarRecargo() {
    const QDate vencimiento = fudVencimiento_->fecha();
    const auto total = LeerImporte(MskTotalAPagar_->text());
    if (!vencimiento.isValid() || !total) return;
    const auto texto = EstimacionRecargo(bd(), vencimiento, fudPago_->fecha(), *total);
    if (!texto) return;
    if (texto->isEmpty()) sbr210_->clearMessage();
    else sbr210_->showMessage(*texto);
}

// Enables Actualizar and Salir and turns both print buttons off.
void frmp460::Activa() {
    cmdActualizar_->setEnabled(true);
    cmdSalir_->setEnabled(true);
    cmdVistaPrevia_->setEnabled(false);
    cmdImprimir_->setEnabled(false);
}

// The reverse of Activa for the print buttons, except that Salir is left as it is.
void frmp460::Desactiva() {
    cmdActualizar_->setEnabled(false);
    cmdVistaPrevia_->setEnabled(true);
    cmdImprimir_->setEnabled(true);
}

// ------------------------------------------------------------------ grabar

void frmp460::grabar() {
    // Takes the screen values as typed; ValidarVolante returns the first failure with its tab,
    // field, message and icon.
    PantallaVolante p;
    p.anio = mskAno_->text();
    p.mes = mskMes_->text();
    p.vencimientoValido = fudVencimiento_->fecha().isValid();
    p.pagoValido = fudPago_->fecha().isValid();
    p.cheque = mskNroCheque_->text();
    p.banco = txtBanco_->text();
    p.localidadBanco = txtLocaBanco_->text();
    p.fechaChequeVacia = fudFechaCheque_->vacio();
    p.fechaChequeValida = fudFechaCheque_->fecha().isValid();
    p.importes = importes();
    if (const auto falla = ValidarVolante(p)) {
        const int pagina = falla->pestana == PestanaFalla::Datos ? kDatos : kTotales;
        // This tab switch goes through elegirPestana, so moving to Totales here also runs
        // controlarArriba.
        if (TabStrip_->currentIndex() != pagina) TabStrip_->setCurrentIndex(pagina);
        // When pagoHoy is set, the payment date is filled with today before the message is shown.
        if (falla->pagoHoy) fudPago_->setFecha(hoy());
        mostrarMensaje(falla->texto, falla->icono, Botones::Aceptar, falla->titulo);
        QWidget* campo = nullptr;
        switch (falla->campo) {
        case CampoFalla::Anio: campo = mskAno_; break;
        case CampoFalla::Mes: campo = mskMes_; break;
        case CampoFalla::Vencimiento: campo = fudVencimiento_; break;
        case CampoFalla::Pago: campo = fudPago_; break;
        case CampoFalla::Cheque: campo = mskNroCheque_; break;
        case CampoFalla::FechaCheque: campo = fudFechaCheque_; break;
        case CampoFalla::Ninguno: break;
        }
        if (campo) SenalarError(campo);
        // Printing stays off after a failed validation.
        Activa();
        return;
    }
    Volante v;
    v.cuit = Cuit(qint64(nCuit));
    v.anio = numeroDeTexto(p.anio);
    v.mes = numeroDeTexto(p.mes);
    v.vencimiento = fudVencimiento_->fecha();
    v.importes = p.importes;
    v.cheque = p.cheque.trimmed();
    v.banco = p.banco;
    v.localidadBanco = p.localidadBanco;
    v.fechaCheque = fudFechaCheque_->fecha();
    v.fechaPago = fudPago_->fecha();
    try {
        // After a save, the voucher is read back so guardado_ holds the stored period and amounts
        // for later comparisons.
        if (GrabarVolante(bd(), v)) ExisteBoleta();
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(textoFallaGrabacion(e.numero(), e.descripcion()));
        // Error number 3075 still reaches Desactiva; any other numbered error returns and leaves
        // the buttons as they were.
        if (e.numero() != 3075) return;
    }
    Desactiva();
}

// ------------------------------------------------------------------ impresión

volante::DatosImpresion frmp460::datosImpresion() const {
    // Year and month are passed as typed. The name comes from the label, and the total is parsed
    // from the total field, with 0 if it does not parse.
    DatosImpresion d;
    d.cuit = Cuit(qint64(nCuit));
    d.anio = mskAno_->text();
    d.mes = mskMes_->text();
    d.vencimiento = fudVencimiento_->fecha();
    d.nombre = lblContribuyente_->text();
    d.importes = importes();
    d.total = LeerImporte(MskTotalAPagar_->text()).value_or(0);
    return d;
}

// Every print entry point goes through here. The Imprimir and VistaPrevia buttons ignore the
// result, while the DesdeAfuera variants return it.
bool frmp460::imprimirEn(SalidaCopias& salida, bool desdeAfuera, const QString& plantilla) {
    return ImprimirVolante(bd(), datosImpresion(), salida, desdeAfuera, plantilla);
}

void frmp460::Imprimir(const QString& strNombreReporte) {
    // SalidaVentana(false) prints. The VistaPrevia variants pass true, which shows only the
    // Organismo copy.
    SalidaVentana salida(false, this);
    imprimirEn(salida, false, strNombreReporte);
}

void frmp460::VistaPrevia(const QString& strNombreReporte) {
    SalidaVentana salida(true, this);
    imprimirEn(salida, false, strNombreReporte);
}

bool frmp460::ImprimirDesdeAfuera(const QString& strNombreReporte) {
    SalidaVentana salida(false, this);
    return imprimirEn(salida, true, strNombreReporte);
}

bool frmp460::VistaPreviaDesdeAfuera(const QString& strNombreReporte) {
    SalidaVentana salida(true, this);
    return imprimirEn(salida, true, strNombreReporte);
}

// Prints a single copy marked with strAquien. It does not call SumaTodos, so the total printed is
// the one currently displayed.
void frmp460::ImprimirBoleta(const QString& strNombreReporte, const QString& strAquien) {
    SalidaVentana salida(false, this);
    volante::ImprimirBoleta(bd(), datosImpresion(), salida, strAquien, strNombreReporte);
}

}  // namespace rvx
