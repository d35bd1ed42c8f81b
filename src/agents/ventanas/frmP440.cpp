/*
 * Records "pagos a cuenta" tied to car sales for one contributor at a time. The operator enters or
 * picks a C.U.I.T., and salirCuit checks it and looks up the name. cargarPagos then fills filas_
 * and the grid model in the same order and resets the form to the adding state. A row opened from
 * the grid is copied into the fields and kept in original_, which grabar, eliminar and imprimir
 * use as the key of the stored record. Impuesto, adicional and total are always recomputed from
 * the base and alicuota_. Construction calls RecrearFacturas, and destruction calls BorrarFacturas
 * while a database is open.
 */
#include "agents/ventanas/frmP440.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "agents/retenciones.h"
#include "common/errores.h"
#include "common/fechas.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/columnas.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/pedidoselector.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/salidaventana.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace pagosacuenta;

namespace {

// Used for the agent's C.U.I.T. and for the buyer's document when its type is Cuit;
// cambioTipoDocumento compares masks against these constants.
const QString kMascaraCuit = QStringLiteral("99-99999999-9");
const QString kMascaraDocumento = QStringLiteral("99999999");
const QString kMascaraFecha = QStringLiteral("99/99/9999");

// Money entry: 14 wide, right aligned, with FiltroTeclaDecimal installed on it.
QLineEdit* CampoImporte(QWidget* padre, const char* nombre) {
    QLineEdit* c = Campo(padre, nombre, 14);
    c->setAlignment(Qt::AlignRight);
    FiltroTeclaDecimal::instalar(c);
    return c;
}

// Empty or unreadable text counts as 0, so the calculations and pagoPantalla never stop on a bad
// amount.
double importe(const QLineEdit* c) { return LeerImporte(c->text()).value_or(0); }
double importe(const QLabel* c) { return LeerImporte(c->text()).value_or(0); }

}  // namespace

// Widgets are built first because limpiarCampos and cargarAgenteUnico use them. alicuota_ is read
// before limpiarCampos so lblnAlicuota_ shows it.
frmP440::frmP440(QWidget* padre) : Dialogo(QStringLiteral("frmP440"), kTituloPagos, kTemaAyuda, padre) {
    const CursorEspera espera;
    armar();
    ManejadorEstandar m(windowTitle(), QStringLiteral("Form_Load"));
    m.paso([&] {
        RecrearFacturas(bd());
        alicuota_ = AlicuotaPagoACuenta(bd());
    });
    limpiarCampos();
    // The data frame and every action button stay off until a contributor is loaded. cargarPagos
    // turns the frame on, and its limpiarCampos call enables Agregar through estado(false).
    fraDatos_->setEnabled(false);
    for (QPushButton* b : {cmdAgregar_, cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_}) b->setEnabled(false);
    // With exactly one agent on file, the form starts already loaded with it.
    cargarAgenteUnico();
}

frmP440::~frmP440() {
    // Only touches the database when the global state holds one.
    if (rvx::estado().BaseDatos) BorrarFacturas(bd());
}

// ------------------------------------------------------------------ armado

void frmP440::armar() {
    auto* capa = new QVBoxLayout(this);
    msknCuit_ = Campo(this, "msknCuit", 0, kMascaraCuit);
    msknCuit_->setToolTip(QStringLiteral("Número de CUIT del contribuyente que efectúa el pago a cuenta"));
    cmdSeleccionar_ = BotonSelector(this, "cmdSeleccionar", QStringLiteral("Seleccionar contribuyente (Ctrl+C)"));
    lblContribuyente_ = Visor(this, "lblContribuyente", 30);
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("C.U.I.T."), "lblCuit", msknCuit_), msknCuit_, cmdSeleccionar_, lblContribuyente_}));

    fraDatos_ = new QGroupBox(this);
    fraDatos_->setObjectName(QStringLiteral("fraDatos"));
    auto* datos = new QVBoxLayout(fraDatos_);
    datos->addWidget(armarComprador());
    datos->addWidget(armarFactura());
    datos->addWidget(armarCheque());
    auto* medio = new QHBoxLayout;
    medio->addWidget(fraDatos_);

    dbgComprobantes_ = new QTableView(this);
    dbgComprobantes_->setObjectName(QStringLiteral("dbgComprobantes"));
    PrepararGrilla(dbgComprobantes_, 12);
    dbgComprobantes_->verticalHeader()->hide();
    // The five columns match, in order, the items built per row in cargarPagos.
    modelo_ = new QStandardItemModel(0, 5, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Comprobante"), QStringLiteral("Tipo"), QStringLiteral("Fecha"),
                                        QStringLiteral("Apellido y Nombres"), QStringLiteral("Impuesto")});
    dbgComprobantes_->setModel(modelo_);
    ColumnaElastica(dbgComprobantes_, 3);  // el nombre del comprador
    dbgComprobantes_->setMinimumWidth(560);
    auto* fraGrilla = new QGroupBox(QStringLiteral("Pagos a Cuenta"), this);
    (new QVBoxLayout(fraGrilla))->addWidget(dbgComprobantes_, 0, Qt::AlignTop);
    medio->addWidget(fraGrilla, 1);
    capa->addLayout(medio);

    cmdAgregar_ = Boton(this, "cmdAgregar", QStringLiteral("&Agregar"));
    cmdModificar_ = Boton(this, "cmdModificar", QStringLiteral("&Modificar"));
    cmdEliminar_ = Boton(this, "cmdEliminar", QStringLiteral("&Eliminar"));
    cmdVistaPrevia_ = Boton(this, "cmdVistaPrevia", QStringLiteral("&Vista Previa"));
    cmdImprimir_ = Boton(this, "cmdImprimir", QStringLiteral("&Imprimir"));
    auto* cmdAyuda = botonAyuda(this, "cmdAyuda");
    CmdSalir_ = Boton(this, "CmdSalir", QStringLiteral("&Salir"));
    esSalida(CmdSalir_);
    capa->addLayout(Fila({cmdAgregar_, cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_, cmdAyuda, CmdSalir_}));
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Editing the C.U.I.T. after a contributor was shown drops that contributor: grid, filas_ and
    // fields are cleared, and data and Agregar are disabled. While the label is empty, changes do
    // nothing, so code that sets the text before the label does not wipe anything.
    connect(msknCuit_, &QLineEdit::textChanged, this, [this] {
        if (lblContribuyente_->text().isEmpty()) return;
        lblContribuyente_->clear();
        filas_.clear();
        modelo_->removeRows(0, modelo_->rowCount());
        limpiarCampos();
        fraDatos_->setEnabled(false);
        cmdAgregar_->setEnabled(false);
    });
    connect(cmdAgregar_, &QPushButton::clicked, this, &frmP440::agregar);
    connect(cmdModificar_, &QPushButton::clicked, this, &frmP440::modificar);
    connect(cmdEliminar_, &QPushButton::clicked, this, &frmP440::eliminar);
    connect(cmdVistaPrevia_, &QPushButton::clicked, this, [this] { imprimir(true); });
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(CmdSalir_, &QPushButton::clicked, this, &frmP440::salirOCancelar);
    connect(dbgComprobantes_, &QTableView::doubleClicked, this, &frmP440::abrir);
    // Only widgets existing now get the filter, which is why it runs after every group box is
    // built; eventFilter needs it for Enter on the grid and on the C.U.I.T.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

QGroupBox* frmP440::armarComprador() {
    auto* f = new QGroupBox(QStringLiteral("Comprador y vehículo"), this);
    txtcNombre_ = Campo(f, "txtcNombre", 30);
    txtcNombre_->setToolTip(QStringLiteral("Nombre y apellido del comprador del auto"));
    cboTipDocum_ = new QComboBox(f);
    cboTipDocum_->setObjectName(QStringLiteral("cboTipDocum"));
    // The item order matters: index + 1 is the stored tipoDocumento, and index kDocumentoCuit - 1
    // is treated as the Cuit entry throughout.
    cboTipDocum_->addItems({QStringLiteral("DNI"), QStringLiteral("LC"), QStringLiteral("LE"), QStringLiteral("Otros"), QStringLiteral("Cuit")});
    cboTipDocum_->setToolTip(QStringLiteral("Tipo de Documento de Identidad de quien compra el auto"));
    // Starts with the C.U.I.T. mask to match the default Cuit type; cambioTipoDocumento swaps it.
    msknDocum_ = Campo(f, "msknDocum", 0, kMascaraCuit);
    msknDocum_->setToolTip(QStringLiteral("Número de Documento de Identidad de quien compra el auto"));
    txtcMarca_ = Campo(f, "txtcMarca", 10);
    txtcMarca_->setToolTip(QStringLiteral("Marca del auto vendido"));
    txtcModelo_ = Campo(f, "txtcModelo", 15);
    txtcModelo_->setToolTip(QStringLiteral("Modelo del auto vendido"));
    txtcMotor_ = Campo(f, "txtcMotor", 25);
    txtcMotor_->setToolTip(QStringLiteral("Número de motor del automotor"));
    txtcChasis_ = Campo(f, "txtcChasis", 20);
    txtcChasis_->setToolTip(QStringLiteral("Número de chasis del automotor"));
    auto* g = new QGridLayout(f);
    RotuloYCampo(g, 0, 0, QStringLiteral("A&pellido y Nombre del Comprador:"), "lblNombre", txtcNombre_);
    g->addWidget(Rotulo(f, QStringLiteral("Tipo de I&dentificación:"), "lblTipDocum", cboTipDocum_), 1, 0);
    g->addLayout(Fila({cboTipDocum_, Rotulo(f, QStringLiteral("&Nº:"), "lblDocum", msknDocum_), msknDocum_}), 1, 1);
    RotuloYCampo(g, 2, 0, QStringLiteral("Ma&rca:"), "lblMarca", txtcMarca_);
    RotuloYCampo(g, 3, 0, QStringLiteral("Mode&lo:"), "lblModelo", txtcModelo_);
    RotuloYCampo(g, 4, 0, QStringLiteral("M&otor:"), "lblMotor", txtcMotor_);
    RotuloYCampo(g, 5, 0, QStringLiteral("C&hasis:"), "lblChasis", txtcChasis_);
    // Each change of document type may swap the number's mask.
    connect(cboTipDocum_, &QComboBox::currentIndexChanged, this, &frmP440::cambioTipoDocumento);
    return f;
}

QGroupBox* frmP440::armarFactura() {
    auto* f = new QGroupBox(QStringLiteral("Factura"), this);
    cbocTipFact_ = new QComboBox(f);
    cbocTipFact_->setObjectName(QStringLiteral("cbocTipFact"));
    // Index + 1 becomes tipoFactura "1" or "2"; abrir maps "2" back to Factura B.
    cbocTipFact_->addItems({QStringLiteral("Factura A"), QStringLiteral("Factura B")});
    cbocTipFact_->setToolTip(QStringLiteral("Tipo de factura que origina el pago a cuenta"));
    // Twelve digits; salirCampo rejects a number that is only partly typed.
    mskcComp_ = Campo(f, "mskcComp", 0, QStringLiteral("9999-99999999"));
    mskcComp_->setToolTip(QStringLiteral("Número de factura que origina el pago a cuenta"));
    mskFecFact_ = Campo(f, "mskFecFact", 0, kMascaraFecha);
    mskFecFact_->setToolTip(QStringLiteral("Fecha de la factura que origina el pago a cuenta"));
    msknTotFact_ = CampoImporte(f, "msknTotFact");
    msknTotFact_->setToolTip(QStringLiteral("Total de la factura emitida"));
    msknMontoImp_ = CampoImporte(f, "msknMontoImp");
    msknMontoImp_->setToolTip(QStringLiteral("Monto de la operación sujeto a impuesto"));
    lblnImpuesto_ = Visor(f, "lblnImpuesto", 14);
    lblnImpuesto_->setToolTip(QStringLiteral("Impuesto"));
    lblnAlicuota_ = Visor(f, "lblnAlicuota", 8);
    lblnAdicional_ = Visor(f, "lblnAdicional", 14);
    lblnTotalADepositar_ = Visor(f, "lblnTotalADepositar", 14);
    for (QLabel* l : {lblnImpuesto_, lblnAlicuota_, lblnAdicional_, lblnTotalADepositar_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* g = new QGridLayout(f);
    g->addWidget(Rotulo(f, QStringLiteral("&Comprobante:"), "lblComp", cbocTipFact_), 0, 0);
    g->addLayout(Fila({cbocTipFact_, mskcComp_}), 0, 1, 1, 3);
    RotuloYCampo(g, 1, 0, QStringLiteral("&Fecha Factura:"), "lblFecFact", mskFecFact_);
    RotuloYCampo(g, 2, 0, QStringLiteral("&Total Facturado:"), "lblTotFact", msknTotFact_);
    RotuloYCampo(g, 2, 2, QStringLiteral("&Base Imponible:"), "lblMontoImp", msknMontoImp_);
    RotuloYCampo(g, 3, 0, QStringLiteral("Alicuota:"), "lblRotuloAlicuota", lblnAlicuota_);
    RotuloYCampo(g, 3, 2, QStringLiteral("Impuesto:"), "lblRotuloImpuesto", lblnImpuesto_);
    RotuloYCampo(g, 4, 0, QStringLiteral("Adicional 10%:"), "lblRotuloAdicional", lblnAdicional_);
    RotuloYCampo(g, 4, 2, QStringLiteral("Total a Depositar:"), "lblRotuloTotal", lblnTotalADepositar_);
    // The derived amounts follow every keystroke in the base.
    connect(msknMontoImp_, &QLineEdit::textChanged, this, &frmP440::calcular);
    return f;
}

// The cheque fields are not part of Pago; agregar and imprimir read them only to pass to
// ImprimirPagoACuenta.
QGroupBox* frmP440::armarCheque() {
    auto* f = new QGroupBox(QStringLiteral("Información del Cheque:"), this);
    mskChequeNo_ = Campo(f, "mskChequeNo", 10);
    mskChequeBanco_ = Campo(f, "mskChequeBanco", 10);
    mskFecha_ = Campo(f, "mskFecha", 0, kMascaraFecha);
    mskChequeLocalidad_ = Campo(f, "mskChequeLocalidad", 15);
    auto* g = new QGridLayout(f);
    RotuloYCampo(g, 0, 0, QStringLiteral("&Nº:"), "lblChequeNo", mskChequeNo_);
    RotuloYCampo(g, 0, 2, QStringLiteral("&Banco:"), "lblChequeBanco", mskChequeBanco_);
    RotuloYCampo(g, 1, 0, QStringLiteral("&Fecha:"), "lblChequeFecha", mskFecha_);
    RotuloYCampo(g, 1, 2, QStringLiteral("Lo&calidad:"), "lblChequeLocalidad", mskChequeLocalidad_);
    return f;
}

// ------------------------------------------------------------------ estado

void frmP440::estado(bool abierto) {
    // With a row open, the grid is disabled so no second row can be opened; it is also disabled
    // while empty. Closing drops original_, so grabar falls back to AgregarPago.
    abierto_ = abierto;
    cmdAgregar_->setEnabled(!abierto);
    dbgComprobantes_->setEnabled(!abierto && modelo_->rowCount() > 0);
    for (QPushButton* b : {cmdModificar_, cmdEliminar_, cmdVistaPrevia_, cmdImprimir_}) b->setEnabled(abierto);
    CmdSalir_->setText(abierto ? QStringLiteral("Cancelar") : QStringLiteral("&Salir"));
    if (!abierto) original_.reset();
}

void frmP440::limpiarCampos() {
    for (QLineEdit* c : {txtcNombre_, txtcMarca_, txtcModelo_, txtcMotor_, txtcChasis_, mskChequeNo_, mskChequeBanco_, mskChequeLocalidad_})
        c->clear();
    // Masked fields are emptied through AsignarTextoMascara, not clear().
    for (QLineEdit* c : {msknDocum_, mskcComp_, mskFecFact_, mskFecha_}) AsignarTextoMascara(c, QString());
    // The explicit call sets the mask even when the index did not change and no signal fired.
    cboTipDocum_->setCurrentIndex(kDocumentoCuit - 1);
    cambioTipoDocumento();
    cbocTipFact_->setCurrentIndex(0);
    msknTotFact_->setText(FormatoImporte(0));
    msknMontoImp_->setText(FormatoImporte(0));
    // Shows the current alicuota_, which may still hold the rate of the last opened row; salirCuit
    // and agregar reread it.
    lblnAlicuota_->setText(FormatoImporte(alicuota_));
    calcular();
    // Last step: back to the adding state, with Agregar on and original_ cleared.
    estado(false);
}

// The grid's row positions index filas_, which abrir relies on. If the read fails, filas_ keeps
// its old list and the grid is rebuilt from it.
void frmP440::cargarPagos() {
    ManejadorEstandar m(windowTitle(), QStringLiteral("CargarPagos"));
    m.paso([&] { filas_ = LeerPagos(bd(), contribuyente()); });
    modelo_->removeRows(0, modelo_->rowCount());
    const QLocale es(QLocale::Spanish);
    for (const auto& f : filas_) {
        QList<QStandardItem*> fila{new QStandardItem(f.p.factura), new QStandardItem(f.descripcionTipo),
                                   new QStandardItem(es.toString(f.p.fechaPago, QStringLiteral("dd/MM/yyyy"))),
                                   new QStandardItem(f.p.nombre), new QStandardItem(FormatoImporte(f.p.importes().impuesto))};
        fila[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (auto* it : fila) it->setEditable(false);
        modelo_->appendRow(fila);
    }
    ColumnaElastica(dbgComprobantes_, 3);
    // A loaded contributor enables the data, and limpiarCampos leaves the form ready to add.
    fraDatos_->setEnabled(true);
    limpiarCampos();
}

void frmP440::cargarAgenteUnico() {
    QList<retenciones::Agente> agentes;
    ManejadorEstandar m(windowTitle(), QStringLiteral("SeleccionarCUITAgente"), false, true);
    m.paso([&] { agentes = retenciones::LeerAgentes(bd()); });
    // With no agents or several, the operator must type or pick the C.U.I.T.
    if (agentes.size() != 1) return;
    // The text is set before the label, so the textChanged handler finds the label empty and
    // clears nothing.
    AsignarTextoMascara(msknCuit_, agentes.first().cuit.digitos());
    lblContribuyente_->setText(agentes.first().razonSocial);
    cargarPagos();
}

// ------------------------------------------------------------------ campos

Cuit frmP440::contribuyente() const { return Cuit::deTexto(msknCuit_->text()).value_or(Cuit()); }

bool frmP440::eventFilter(QObject* objeto, QEvent* evento) {
    // A selector request aimed at cmdSeleccionar_ opens the contributor picker and consumes the
    // event.
    if (PideSelector(objeto, evento, cmdSeleccionar_)) {
        selectorContribuyentes();
        return true;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // Enter on the grid opens the current row, the same as a double click.
        if (objeto == dbgComprobantes_ && enter) {
            abrir(dbgComprobantes_->currentIndex());
            return true;
        }
        // Sin contribuyente los datos están apagados y Enter llevaría a "Ayuda", que no cuenta como
        // salir del campo: el C.U.I.T. se busca aquí y, si se encontró, se sigue con el comprador.
        if (objeto == msknCuit_ && enter && !fraDatos_->isEnabled()) {
            salirCuit();
            // Focus moves to the buyer only when the lookup succeeded; otherwise it stays on the
            // C.U.I.T.
            if (fraDatos_->isEnabled()) txtcNombre_->setFocus();
            return true;
        }
    }
    return Dialogo::eventFilter(objeto, evento);
}

void frmP440::entrarCampo(QWidget* campo) {
    // On entry an amount is shown as plain "0.00" and fully selected for overtyping; salirCampo
    // turns it back into FormatoImporte.
    if (campo == msknTotFact_ || campo == msknMontoImp_) {
        auto* c = static_cast<QLineEdit*>(campo);
        c->setText(formatearNumero(importe(c), QStringLiteral("0.00")));
        c->selectAll();
    }
}

void frmP440::salirCampo(QWidget* campo, QWidget* destino) {
    auto error = [this](QWidget* w, const QString& texto, const QString& titulo) {
        mostrarMensaje(texto, Icono::Critico, Botones::Aceptar, titulo);
        SenalarError(w);
    };
    if (campo == msknCuit_) {
        // Leaving toward the selector button skips the lookup, since the picker will replace the
        // C.U.I.T.
        if (destino != cmdSeleccionar_) salirCuit();
    } else if (campo == msknTotFact_ || campo == msknMontoImp_) {
        auto* c = static_cast<QLineEdit*>(campo);
        c->setText(FormatoImporte(importe(c)));
    } else if (campo == mskcComp_) {
        // Empty is allowed here (ValidarTodo judges it later); 1 to 11 digits is rejected, since a
        // full number has 12.
        const int n = padron::digitos(mskcComp_->text()).size();
        if (n > 0 && n < 12) error(mskcComp_, QStringLiteral("Número de comprobante no válido."), windowTitle());
    } else if (campo == mskFecFact_) {
        if (!FechaFacturaAceptable(mskFecFact_->text())) error(mskFecFact_, QStringLiteral("Fecha no válida."), windowTitle());
    } else if (campo == mskFecha_) {
        if (!FechaValidaOVacia(mskFecha_->text())) error(mskFecha_, QStringLiteral("Fecha no válida."), windowTitle());
    } else if (campo == msknDocum_) {
        const QString d = padron::digitos(msknDocum_->text());
        // The check digit is tested only for the Cuit type and only when something was typed.
        if (cboTipDocum_->currentIndex() == kDocumentoCuit - 1 && !d.isEmpty() && !ValidarCuit(d))
            error(msknDocum_, QStringLiteral("Dígito no válido"), QStringLiteral("Error "));
    }
}

// Empty: nothing happens. Bad check digit or unknown contributor: message and error mark. A failed
// database step also stops here. On success the name is shown and the payments load, with
// alicuota_ reread along the way.
void frmP440::salirCuit() {
    const QString digitos = padron::digitos(msknCuit_->text());
    if (digitos.isEmpty()) return;
    if (!ValidarCuit(digitos)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(msknCuit_);
        return;
    }
    std::optional<QString> nombre;
    ManejadorEstandar m(windowTitle(), QStringLiteral("msknCuit"));
    if (!m.paso([&] {
            nombre = retenciones::NombreContribuyente(bd(), contribuyente());
            alicuota_ = AlicuotaPagoACuenta(bd());
        }))
        return;
    if (!nombre) {
        mostrarMensaje(QStringLiteral("Contribuyente no encontrado."), Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(msknCuit_);
        return;
    }
    lblContribuyente_->setText(*nombre);
    cargarPagos();
}

// The number is kept when the current mask already begins with the wanted one. Otherwise it is
// cleared before the mask changes, and a beep signals the swap.
void frmP440::cambioTipoDocumento() {
    const bool cuit = cboTipDocum_->currentIndex() == kDocumentoCuit - 1;
    const QString mascara = cuit ? kMascaraCuit : kMascaraDocumento;
    if (msknDocum_->inputMask().startsWith(mascara)) return;
    AsignarTextoMascara(msknDocum_, QString());
    msknDocum_->setInputMask(mascara);
    QApplication::beep();
}

// A base that cannot be read counts as 0, so all three labels then show the result for a zero
// base.
void frmP440::calcular() {
    const Importes i = CalcularImportes(importe(msknMontoImp_), alicuota_);
    lblnImpuesto_->setText(FormatoImporte(i.impuesto));
    lblnAdicional_->setText(FormatoImporte(i.adicional));
    lblnTotalADepositar_->setText(FormatoImporte(i.total));
}

void frmP440::abrir(const QModelIndex& indice) {
    // Ignored for an invalid index, for a row beyond filas_, or while another row is open.
    if (!indice.isValid() || indice.row() >= filas_.size() || abierto_) return;
    const Pago p = filas_[indice.row()].p;
    limpiarCampos();
    txtcNombre_->setText(p.nombre);
    // Converts the stored code to a combo index within range: code 0 maps to index 0, and any code
    // above kDocumentoCuit maps to the Cuit entry.
    cboTipDocum_->setCurrentIndex(std::clamp(p.tipoDocumento - 1, 0, kDocumentoCuit - 1));
    cbocTipFact_->setCurrentIndex(p.tipoFactura == QLatin1String("2") ? 1 : 0);
    // A zero document shows empty; a Cuit is written through Cuit digits, and any other type as a
    // plain number.
    AsignarTextoMascara(msknDocum_, p.documento ? (p.tipoDocumento == kDocumentoCuit ? Cuit(p.documento).digitos() : QString::number(p.documento))
                                                : QString());
    txtcMarca_->setText(p.marca);
    txtcModelo_->setText(p.modelo);
    txtcMotor_->setText(p.motor);
    txtcChasis_->setText(p.chasis);
    AsignarTextoMascara(mskcComp_, p.factura.trimmed());
    AsignarTextoMascara(mskFecFact_, TextoFecha(p.fecha));
    msknTotFact_->setText(FormatoImporte(p.totalFactura));
    // Uses the stored rate, not the current one, so calcular reproduces the saved amounts.
    alicuota_ = p.alicuota;
    lblnAlicuota_->setText(FormatoImporte(p.alicuota));
    msknMontoImp_->setText(FormatoImporte(p.base));
    calcular();
    // estado(true) runs first because estado(false) would reset original_. Setting it afterwards
    // makes this row the key for Modificar, Eliminar and Imprimir.
    estado(true);
    original_ = p;
    txtcNombre_->setFocus();
}

void frmP440::selectorContribuyentes() {
    // Only one picker at a time.
    if (findChild<frmPContribuyentes*>()) return;
    // Clearing the C.U.I.T. fires the textChanged handler, so any loaded contributor is dropped
    // before the picker opens.
    AsignarTextoMascara(msknCuit_, QString());
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    // The lookup runs only when LeerContribuyente reports a choice.
    if (LeerContribuyente(msknCuit_, lblContribuyente_)) salirCuit();
}

// ------------------------------------------------------------------ órdenes

bool frmP440::ValidarTodo() {
    // Screen values go to pagosacuenta::ValidarTodo, mostly as raw text or digits; it returns the
    // first failure found, if any.
    DatosAValidar d;
    d.nombre = txtcNombre_->text();
    d.tipoDocumento = cboTipDocum_->currentIndex() + 1;
    d.documento = padron::digitos(msknDocum_->text());
    d.marca = txtcMarca_->text();
    d.modelo = txtcModelo_->text();
    d.motor = txtcMotor_->text();
    d.chasis = txtcChasis_->text();
    d.factura = padron::digitos(mskcComp_->text());
    d.fecha = padron::digitos(mskFecFact_->text());
    d.totalFactura = msknTotFact_->text();
    d.base = msknMontoImp_->text();
    d.totalADepositar = importe(lblnTotalADepositar_);
    const auto falla = pagosacuenta::ValidarTodo(d);
    if (!falla) return true;
    // Indexed by falla->campo, so this order must follow that enumeration's order.
    QWidget* campos[] = {txtcNombre_, msknDocum_, txtcMarca_,   txtcModelo_,  txtcMotor_,          txtcChasis_,
                         mskcComp_,   mskFecFact_, msknTotFact_, msknMontoImp_, lblnTotalADepositar_};
    // conIcono picks a critical message titled "Error." over a plain one.
    if (falla->conIcono)
        mostrarMensaje(falla->texto, Icono::Critico, Botones::Aceptar, QStringLiteral("Error."));
    else
        mostrarMensaje(falla->texto);
    SenalarError(campos[int(falla->campo)]);
    return false;
}

// An unparsable invoice date becomes a null QDate; an empty document becomes 0.
Pago frmP440::pagoPantalla() const {
    Pago p;
    p.cuit = contribuyente();
    p.nombre = txtcNombre_->text();
    p.tipoDocumento = cboTipDocum_->currentIndex() + 1;
    p.documento = padron::digitos(msknDocum_->text()).toLongLong();
    p.marca = txtcMarca_->text();
    p.modelo = txtcModelo_->text();
    p.motor = txtcMotor_->text();
    p.chasis = txtcChasis_->text();
    // Combo index 0 gives "1", index 1 gives "2".
    p.tipoFactura = QString::number(cbocTipFact_->currentIndex() + 1);
    p.factura = padron::digitos(mskcComp_->text());
    p.fecha = LeerFecha(mskFecFact_->text()).value_or(QDate());
    p.totalFactura = importe(msknTotFact_);
    p.base = importe(msknMontoImp_);
    p.alicuota = alicuota_;
    return p;
}

bool frmP440::grabar(bool nuevo) {
    const Pago p = pagoPantalla();
    // A new record, or nothing opened, is added. Otherwise the stored record is replaced by its
    // original tipoFactura and factura, so the invoice number itself can change.
    const Grabado r = nuevo || !original_ ? AgregarPago(bd(), p) : ModificarPago(bd(), original_->tipoFactura, original_->factura, p);
    // A duplicate invoice marks the number and selects it for retyping.
    if (r == Grabado::Duplicado) {
        SenalarError(mskcComp_);
        mskcComp_->selectAll();
    }
    if (r != Grabado::Bien) return false;
    // After saving, original_ holds the screen data, so a later grabar(false) modifies this same
    // record.
    original_ = p;
    return true;
}

void frmP440::agregar() {
    if (!ValidarTodo()) return;
    // The current rate is reread and recomputed before the Pago is built, so new records are
    // stored at today's alicuota.
    alicuota_ = AlicuotaPagoACuenta(bd());
    calcular();
    const Pago p = pagoPantalla();
    if (!grabar(true)) return;
    // The question and the cheque data come before cargarPagos, because its limpiarCampos clears
    // every field.
    const bool imprimir = mostrarMensaje(QStringLiteral("¿Desea imprimir comprobante?"), Icono::Pregunta, Botones::SiNo,
                                         QStringLiteral("Imprimir")) == Si;
    const Cheque cheque{mskChequeNo_->text(), mskChequeBanco_->text(), mskFecha_->text(), mskChequeLocalidad_->text()};
    cargarPagos();
    if (imprimir) {
        SalidaVentana salida(false, this);
        ImprimirPagoACuenta(bd(), p.cuit, p.tipoFactura, p.factura, cheque, salida);
    }
}

void frmP440::modificar() {
    // Reloads only after a successful save; on failure the row stays open with its edits.
    if (!ValidarTodo() || !grabar(false)) return;
    cargarPagos();
}

void frmP440::eliminar() {
    // Needs an opened row.
    if (!original_) return;
    if (mostrarMensaje(TextoEliminar(original_->factura), Icono::Informacion, Botones::AceptarCancelar, QStringLiteral("Eliminar")) == Aceptar)
        EliminarPago(bd(), original_->cuit, original_->tipoFactura, original_->factura);
    // Reloads even when deletion is cancelled, which also closes the open row.
    cargarPagos();
}

void frmP440::imprimir(bool vistaPrevia) {
    if (!ValidarTodo()) return;
    // A real print saves first (modifying the open record); a preview never writes.
    if (!vistaPrevia && !grabar(false)) return;
    // A preview of an open row shows the stored version, not unsaved edits.
    const Pago p = vistaPrevia && original_ ? *original_ : pagoPantalla();
    const Cheque cheque{mskChequeNo_->text(), mskChequeBanco_->text(), mskFecha_->text(), mskChequeLocalidad_->text()};
    {
        const CursorEspera espera;
        SalidaVentana salida(vistaPrevia, this);
        ImprimirPagoACuenta(bd(), p.cuit, p.tipoFactura, p.factura, cheque, salida);
    }
    if (!vistaPrevia) cargarPagos();
}

void frmP440::salirOCancelar() {
    // The button reads "Salir" when adding and closes; it reads "Cancelar" with a row open and
    // only discards the edits.
    if (!abierto_) {
        close();
        return;
    }
    limpiarCampos();
}

}  // namespace rvx
