/*
 * Records, edits, cancels and prints retention certificates for an agent. The header takes the
 * agent's CUIT, a branch and a receipt number, and below it are the provider, retention and
 * payment groups beside a grid of the agent's retentions. Leaving the number field decides the
 * mode: the next free number starts a new certificate, and any other number loads an existing one.
 * cargando_ mutes the change handlers while fields are filled by code. abierto_ holds the number
 * of the open certificate, and 0 means none, which blocks modificar, anular and imprimir.
 */
#include "agents/ventanas/frmp410.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "agents/certificados.h"
#include "common/errores.h"
#include "agents/grillaretenciones.h"
#include "common/validacion.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/pedidoselector.h"
#include "common/ventanas/frmPProveedores.h"
#include "common/ventanas/lectores.h"
#include "common/ventanas/salidaventana.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"
#include "core/reloj.h"

namespace rvx {

using namespace retenciones;

namespace {

// The CUIT mask used by both the agent field and the provider field.
const QString kMascaraCuit = QStringLiteral("99-99999999-9");
// Shown when a typed number is not the next free one and no active retention carries it.
const QString kNoExiste = QStringLiteral("No Existe el Comprobante o se encuentra anulado.");

// Un campo de importe: alineado a la derecha, a lo sumo 14 caracteres, con el filtro de teclas.
QLineEdit* CampoImporte(QWidget* padre, const char* nombre, bool soloLectura = false) {
    // Read-only amounts also lose focus, so tabbing skips them; only editable amounts get the
    // decimal key filter.
    QLineEdit* c = Campo(padre, nombre, 14);
    c->setAlignment(Qt::AlignRight);
    if (soloLectura) {
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
    } else {
        FiltroTeclaDecimal::instalar(c);
    }
    return c;
}


}  // namespace

// The wait cursor covers the whole construction. cargarListas runs before limpiarCampos because
// limpiarCampos resets the product combo only when it has items. cargarAgentes runs last because
// it may fill the header and load the grid.
frmp410::frmp410(QWidget* padre) : Dialogo(QStringLiteral("frmp410"), kTituloRetenciones, kTemaAyuda, padre) {
    const CursorEspera espera;
    armar();
    habilitarCampos(false);
    cargarListas();
    limpiarCampos();
    cargarAgentes();
    botones(false, false, false);
}

// ------------------------------------------------------------------ armado

void frmp410::armar() {
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(armarEncabezado());
    auto* medio = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(armarProveedor());
    izquierda->addWidget(armarRetencion());
    medio->addLayout(izquierda);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(armarPago());
    DBGReten_ = new QTableView(this);
    DBGReten_->setObjectName(QStringLiteral("DBGReten"));
    PrepararGrilla(DBGReten_, 7);
    DBGReten_->verticalHeader()->hide();
    modelo_ = new ModeloRetenciones(this);
    DBGReten_->setModel(modelo_);
    DBGReten_->setMinimumWidth(430);
    derecha->addWidget(DBGReten_, 1);
    medio->addLayout(derecha);
    capa->addLayout(medio);
    capa->addWidget(armarBotones());
    // A fixed size keeps the window from being resized when the product row is shown or hidden.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    installEventFilter(this);
    // Every widget gets the filter, so the selector shortcut and the click on CmdProv_ work
    // whichever field has focus.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

QWidget* frmp410::armarEncabezado() {
    auto* w = new QWidget(this);
    MECuit_ = Campo(w, "MECuit", 0, kMascaraCuit);
    cmdSeleccionar_ = BotonSelector(w, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    LblRazon_ = Visor(w, "LblRazon", 30);
    mskSucursal_ = Campo(w, "mskSucursal", 0, QStringLiteral("99"));
    MEComp_ = Campo(w, "MEComp", 0, QStringLiteral("999999"));
    auto* fila = Fila({Rotulo(w, QStringLiteral("&C.U.I.T.:"), "lblCuit", MECuit_), MECuit_, cmdSeleccionar_, LblRazon_});
    fila->addSpacing(16);
    fila->addWidget(Rotulo(w, QStringLiteral("S&ucursal:"), "lblSucursal", mskSucursal_));
    fila->addWidget(mskSucursal_);
    fila->addWidget(Rotulo(w, QStringLiteral("Com&probante N°:"), "lblComp", MEComp_));
    fila->addWidget(MEComp_);
    fila->setContentsMargins(0, 0, 0, 0);
    w->setLayout(fila);
    // Editing the agent CUIT empties the grid and forgets the agent until salirCuit confirms the
    // new one. It is skipped while cargando_, so cargarAgentes' own fill keeps the grid.
    connect(MECuit_, &QLineEdit::textChanged, this, [this] {
        if (cargando_) return;
        modelo_->vaciar();
        agente_ = Cuit();
    });
    return w;
}

QGroupBox* frmp410::armarProveedor() {
    fraProveedor_ = new QGroupBox(QStringLiteral("Datos del Proveedor"), this);
    fraProveedor_->setObjectName(QStringLiteral("fraProveedor"));
    MECuitP_ = Campo(fraProveedor_, "MECuitP", 0, kMascaraCuit);
    CmdProv_ = BotonSelector(fraProveedor_, "CmdProv", QStringLiteral("Seleccionar Proveedor"));
    TxtRazonP_ = Campo(fraProveedor_, "TxtRazonP", 30);
    TxtDom_ = Campo(fraProveedor_, "TxtDom", 50);
    auto* g = new QGridLayout(fraProveedor_);
    g->addWidget(Rotulo(fraProveedor_, QStringLiteral("C.U.I.T.:"), "lblCuitP", MECuitP_), 0, 0);
    g->addLayout(Fila({MECuitP_, CmdProv_, TxtRazonP_}), 0, 1);
    RotuloYCampo(g, 1, 0, QStringLiteral("Domicilio:"), "lblDom", TxtDom_);
    // Clearing the name matters: salirCuitProveedor looks a provider up only while the name is
    // empty, so a new CUIT gets a fresh lookup.
    connect(MECuitP_, &QLineEdit::textChanged, this, [this] {
        if (cargando_) return;
        TxtRazonP_->clear();
        TxtDom_->clear();
    });
    return fraProveedor_;
}

QGroupBox* frmp410::armarRetencion() {
    fraRetencion_ = new QGroupBox(QStringLiteral("Retención"), this);
    fraRetencion_->setObjectName(QStringLiteral("fraRetencion"));
    ComboCpto_ = new QComboBox(fraRetencion_);
    ComboCpto_->setObjectName(QStringLiteral("ComboCpto"));
    ComboCpto_->setMinimumWidth(AnchoPara(ComboCpto_, 40));
    cboProducto_ = new QComboBox(fraRetencion_);
    cboProducto_->setObjectName(QStringLiteral("cboProducto"));
    lblProducto_ = Rotulo(fraRetencion_, QStringLiteral("Producto:"), "lblProducto", cboProducto_);
    METasa_ = CampoImporte(fraRetencion_, "METasa", true);
    // The rate is never typed. cambioConcepto or cambioProducto fill it in, and habilitarCampos
    // leaves it disabled.
    METasa_->setEnabled(false);
    Lbl1_ = Rotulo(fraRetencion_, QStringLiteral("Tasa %:"), "Lbl1", METasa_);
    MEFecRet_ = new CampoFecha(fraRetencion_, "MEFecRet");
    MEMonto_ = CampoImporte(fraRetencion_, "MEMonto");
    Lbl2_ = Rotulo(fraRetencion_, QStringLiteral("Monto imponible:"), "Lbl2", MEMonto_);
    MEImpuesto_ = CampoImporte(fraRetencion_, "MEImpuesto", true);
    MEAdicional_ = CampoImporte(fraRetencion_, "MEAdicional", true);
    TxtTotalR_ = CampoImporte(fraRetencion_, "TxtTotalR", true);
    auto* g = new QGridLayout(fraRetencion_);
    g->addWidget(Rotulo(fraRetencion_, QStringLiteral("Concepto:"), "lblConcepto", ComboCpto_), 0, 0);
    g->addWidget(ComboCpto_, 0, 1, 1, 3);
    g->addWidget(lblProducto_, 1, 0);
    g->addWidget(cboProducto_, 1, 1, 1, 3);
    g->addWidget(Lbl1_, 2, 0);
    g->addWidget(METasa_, 2, 1);
    RotuloYCampo(g, 2, 2, QStringLiteral("Fecha:"), "lblFecRet", MEFecRet_);
    g->addWidget(Lbl2_, 3, 0);
    g->addWidget(MEMonto_, 3, 1);
    RotuloYCampo(g, 3, 2, QStringLiteral("Impuesto:"), "lblImpuesto", MEImpuesto_);
    RotuloYCampo(g, 4, 2, QStringLiteral("Adicional 10%:"), "lblAdicional", MEAdicional_);
    RotuloYCampo(g, 5, 2, QStringLiteral("Total:"), "lblTotalR", TxtTotalR_);
    connect(ComboCpto_, &QComboBox::currentIndexChanged, this, &frmp410::cambioConcepto);
    connect(cboProducto_, &QComboBox::currentIndexChanged, this, &frmp410::cambioProducto);
    // Any change to amount or rate recomputes tax, surcharge and total at once, except while
    // cargando_.
    connect(MEMonto_, &QLineEdit::textChanged, this, &frmp410::calcular);
    connect(METasa_, &QLineEdit::textChanged, this, &frmp410::calcular);
    return fraRetencion_;
}

QGroupBox* frmp410::armarPago() {
    fraPago_ = new QGroupBox(QStringLiteral("Datos del Pago"), this);
    fraPago_->setObjectName(QStringLiteral("fraPago"));
    MEPagoE_ = CampoImporte(fraPago_, "MEPagoE");
    MEPagoCh_ = CampoImporte(fraPago_, "MEPagoCh");
    MEChequeGiro_ = Campo(fraPago_, "MEChequeGiro", 10);
    MeFecha_ = new CampoFecha(fraPago_, "MeFecha");
    TxtTotalP_ = CampoImporte(fraPago_, "TxtTotalP", true);
    TxtBancoP_ = Campo(fraPago_, "TxtBancoP", 10);
    TxtLocaP_ = Campo(fraPago_, "TxtLocaP", 15);
    auto* g = new QGridLayout(fraPago_);
    RotuloYCampo(g, 0, 0, QStringLiteral("Pago en Efectivo:"), "lblPagoE", MEPagoE_);
    RotuloYCampo(g, 0, 2, QStringLiteral("Cheque/Giro N°:"), "lblCheque", MEChequeGiro_);
    RotuloYCampo(g, 1, 0, QStringLiteral("Pago en Cheque:"), "lblPagoCh", MEPagoCh_);
    RotuloYCampo(g, 1, 2, QStringLiteral("Fecha del Cheque:"), "lblFecha", MeFecha_);
    RotuloYCampo(g, 2, 0, QStringLiteral("Total:"), "lblTotalP", TxtTotalP_);
    RotuloYCampo(g, 2, 2, QStringLiteral("Banco:"), "lblBanco", TxtBancoP_);
    RotuloYCampo(g, 3, 2, QStringLiteral("Localidad:"), "lblLocalidad", TxtLocaP_);
    return fraPago_;
}

QWidget* frmp410::armarBotones() {
    auto* w = new QWidget(this);
    CmdAgregar_ = Boton(w, "CmdAgregar", QStringLiteral("&Agregar"));
    CmdModificar_ = Boton(w, "CmdModificar", QStringLiteral("&Modificar"));
    CmdAnular_ = Boton(w, "CmdAnular", QStringLiteral("A&nular"));
    cmdVistaPrevia_ = Boton(w, "cmdVistaPrevia", QStringLiteral("&Vista Previa"));
    cmdImprimir_ = Boton(w, "cmdImprimir", QStringLiteral("&Imprimir"));
    CmdAyuda_ = botonAyuda(w, "CmdAyuda");
    CmdAyuda_->setText(QStringLiteral("A&yuda"));
    CmdSalir_ = botonSalir(w);
    auto* fila = Fila({CmdAgregar_, CmdModificar_, CmdAnular_, cmdVistaPrevia_, cmdImprimir_, CmdAyuda_, CmdSalir_}, false);
    fila->setContentsMargins(0, 0, 0, 0);
    w->setLayout(fila);
    connect(CmdAgregar_, &QPushButton::clicked, this, &frmp410::agregar);
    connect(CmdModificar_, &QPushButton::clicked, this, &frmp410::modificar);
    connect(CmdAnular_, &QPushButton::clicked, this, &frmp410::anular);
    connect(cmdVistaPrevia_, &QPushButton::clicked, this, [this] { imprimir(true); });
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] { imprimir(false); });
    return w;
}

void frmp410::cargarListas() {
    try {
        // Each item stores its code as data, which conceptoElegido and mostrarRetencion use to
        // find it.
        for (const Concepto& c : ConceptosRetencion(bd())) ComboCpto_->addItem(c.nombre, c.codigo);
        // findData returns -1 when the initial concept is missing, so max falls back to the first
        // item.
        ComboCpto_->setCurrentIndex(std::max(0, ComboCpto_->findData(kConceptoInicial)));
        for (const Producto& p : Productos(bd())) cboProducto_->addItem(p.descripcion, p.codigo);
        cboProducto_->setCurrentIndex(0);
    } catch (const ErrorBD& e) {
        mostrarMensaje(QStringLiteral("Error (%1). %2").arg(e.numero()).arg(e.descripcion()), Icono::Critico, Botones::Aceptar,
                       QStringLiteral("Error"));
    }
    // Called here so the labels, the product row and the rate match the concept chosen above.
    cambioConcepto();
}

void frmp410::cargarAgentes() {
    QList<Agente> agentes;
    try {
        agentes = LeerAgentes(bd());
    } catch (const ErrorBD& e) {
        mostrarMensaje(e.descripcion(), Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
    }
    // Also true when reading failed; buscarComprobante then refuses to open any number.
    sinAgentes_ = agentes.isEmpty();
    // The header is filled automatically only for exactly one agent; with none or several, the
    // user types the CUIT.
    if (agentes.size() != 1) return;
    // Raised so the textChanged handler does not clear agente_ and the grid during this fill.
    cargando_ = true;
    AsignarTextoMascara(MECuit_, agentes.first().cuit.digitos());
    cargando_ = false;
    LblRazon_->setText(agentes.first().razonSocial);
    agente_ = agentes.first().cuit;
    // A single agent starts on branch 00 with that branch's next free number, ready for a new
    // certificate.
    AsignarTextoMascara(mskSucursal_, QStringLiteral("00"));
    AsignarTextoMascara(MEComp_, QString::number(ProximoCorrelativo(bd(), agente_, 0)));
    recargarGrilla();
}

// ------------------------------------------------------------------ estado de la pantalla

void frmp410::habilitarCampos(bool habilitar) {
    // METasa_ is not in this list, so it stays disabled whichever way the form is switched.
    for (QWidget* w : {static_cast<QWidget*>(MECuitP_), static_cast<QWidget*>(CmdProv_), static_cast<QWidget*>(TxtRazonP_),
                       static_cast<QWidget*>(TxtDom_), static_cast<QWidget*>(MEFecRet_), static_cast<QWidget*>(MEMonto_),
                       static_cast<QWidget*>(ComboCpto_), static_cast<QWidget*>(cboProducto_), static_cast<QWidget*>(MEPagoE_),
                       static_cast<QWidget*>(MEPagoCh_), static_cast<QWidget*>(MEImpuesto_), static_cast<QWidget*>(MEAdicional_),
                       static_cast<QWidget*>(TxtTotalR_), static_cast<QWidget*>(TxtTotalP_)})
        w->setEnabled(habilitar);
    // Cheque details open only when the fields are enabled and a non-zero cheque amount is
    // present.
    habilitarCheque(habilitar && importe(MEPagoCh_) != 0);
}

void frmp410::habilitarCheque(bool habilitar) {
    for (QWidget* w : {static_cast<QWidget*>(MEChequeGiro_), static_cast<QWidget*>(MeFecha_), static_cast<QWidget*>(TxtBancoP_),
                       static_cast<QWidget*>(TxtLocaP_)})
        w->setEnabled(habilitar);
}

void frmp410::limpiarCampos() {
    // cargando_ keeps calcular and the provider-CUIT handler quiet while every field is reset.
    cargando_ = true;
    // The provider CUIT is set to 0, which salirCuitProveedor accepts without validating.
    AsignarTextoMascara(MECuitP_, QStringLiteral("0"));
    TxtRazonP_->clear();
    TxtDom_->clear();
    for (QLineEdit* c : {MEMonto_, MEAdicional_, MEImpuesto_, TxtTotalR_, MEPagoE_, MEPagoCh_, TxtTotalP_}) mostrarImporte(c, 0);
    MeFecha_->setFecha(QDate());
    MEChequeGiro_->setText(QStringLiteral(" "));
    TxtBancoP_->clear();
    TxtLocaP_->clear();
    // The retention date defaults to today; the cheque date is left invalid until a cheque amount
    // appears.
    MEFecRet_->setFecha(hoy());
    if (cboProducto_->count() > 0) cboProducto_->setCurrentIndex(0);
    cargando_ = false;
    habilitarCheque(false);
    // With no certificate open, modificar, anular and imprimir all return at once.
    abierto_ = 0;
}

void frmp410::botones(bool agregar, bool modificarAnular, bool imprimir) {
    CmdAgregar_->setEnabled(agregar);
    CmdModificar_->setEnabled(modificarAnular);
    CmdAnular_->setEnabled(modificarAnular);
    cmdVistaPrevia_->setEnabled(imprimir);
    cmdImprimir_->setEnabled(imprimir);
}

// The grid lists only the confirmed agent_, and an empty agent empties it. A read error is
// swallowed, so the previous rows stay.
void frmp410::recargarGrilla() {
    if (agente_.vacio()) {
        modelo_->vaciar();
        return;
    }
    // Si la lectura falla, la grilla queda como estaba.
    try {
        modelo_->mostrar(bd(), agente_);
    } catch (const ErrorBD&) {
    }
}

// ------------------------------------------------------------------ valores de los campos

Cuit frmp410::agente() const { return Cuit::deTexto(MECuit_->text()).value_or(Cuit()); }
int frmp410::sucursal() const { return padron::digitos(mskSucursal_->text()).toInt(); }
// Joins the branch and the typed number through NumeroRetencion into the key used to read a
// retention.
qint64 frmp410::numeroPantalla() const { return NumeroRetencion(sucursal(), padron::digitos(MEComp_->text()).toInt()); }
int frmp410::conceptoElegido() const { return ComboCpto_->currentData().toInt(); }
// Text that does not parse as an amount counts as 0, so an empty field adds nothing to totals.
double frmp410::importe(const QLineEdit* campo) const { return LeerImporte(campo->text()).value_or(0); }
void frmp410::mostrarImporte(QLineEdit* campo, double valor) { campo->setText(FormatoImporte(valor)); }

// ------------------------------------------------------------------ teclado y foco

bool frmp410::eventFilter(QObject* objeto, QEvent* evento) {
    if (PideSelector(objeto, evento, cmdSeleccionar_)) {
        selectorContribuyentes();
        return true;
    }
    // A left click opens the provider picker only while CmdProv_ is enabled, that is, while a
    // certificate is being edited; the click is consumed.
    if (evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == CmdProv_ && CmdProv_->isEnabled()) {
            selectorProveedores();
            return true;
        }
    }
    return Dialogo::eventFilter(objeto, evento);
}

void frmp410::entrarCampo(QWidget* campo) {
    // Entering the branch field starts a fresh cycle: the form is disabled and cleared, every
    // button is off and the grid is reloaded.
    if (campo == mskSucursal_) {
        habilitarCampos(false);
        limpiarCampos();
        botones(false, false, false);
        recargarGrilla();
    } else if (campo == MEMonto_ || campo == MEPagoE_ || campo == MEPagoCh_) {
        // Para escribir, el número sin separador de miles.
        auto* c = static_cast<QLineEdit*>(campo);
        // The amount is shown as a plain number with two decimals and selected, so typing replaces
        // it; salirCampo formats it again on exit.
        c->setText(formatearNumero(importe(c), QStringLiteral("0.00")));
        c->selectAll();
    }
}

void frmp410::salirCampo(QWidget* campo, QWidget* destino) {
    if (campo == MECuit_) {
        salirCuit();
    } else if (campo == mskSucursal_) {
        salirSucursal();
    } else if (campo == MEComp_) {
        // Going back from the number to the branch clears the number instead of looking it up.
        if (destino == mskSucursal_) {
            AsignarTextoMascara(MEComp_, QString());
            return;
        }
        // Leaving toward Salir skips the lookup, so the dialog can close without messages.
        if (destino != CmdSalir_) buscarComprobante();
    } else if (campo == MECuitP_) {
        // The provider check is skipped when the user goes back to the number or toward Salir.
        if (destino != MEComp_ && destino != CmdSalir_) salirCuitProveedor();
    } else if (campo == MEMonto_) {
        mostrarImporte(MEMonto_, importe(MEMonto_));
    } else if (campo == MEPagoE_ || campo == MEPagoCh_) {
        salirPago(static_cast<QLineEdit*>(campo));
    } else if (campo == MEFecRet_ || campo == MeFecha_) {
        salirFecha(static_cast<CampoFecha*>(campo));
    }
}

// ------------------------------------------------------------------ agente, sucursal y número

void frmp410::salirCuit() {
    const QString numero = padron::digitos(MECuit_->text());
    // Fewer than 11 digits do nothing, so half-typed numbers raise no error.
    if (numero.size() != 11) return;
    if (!ValidarCuit(numero)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(MECuit_);
        return;
    }
    std::optional<QString> nombre;
    ManejadorEstandar m(windowTitle(), QStringLiteral("MECuit"));
    // When the lookup throws, ManejadorEstandar deals with it and paso returns false, so nothing
    // below runs.
    if (!m.paso([&] { nombre = NombreContribuyente(bd(), agente()); })) return;
    if (!nombre) {
        LblRazon_->clear();
        mostrarMensaje(QStringLiteral("Contribuyente inexistente."), Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(MECuit_);
        return;
    }
    LblRazon_->setText(*nombre);
    // The agent is accepted only after it is found, and only then is the grid reloaded for it.
    agente_ = agente();
    recargarGrilla();
}

void frmp410::salirSucursal() {
    // A branch is proposed only once there is a branch and a confirmed agent.
    if (padron::digitos(mskSucursal_->text()).isEmpty() || agente_.vacio()) return;
    Propuesta p;
    ManejadorEstandar m(windowTitle(), QStringLiteral("mskSucursal"));
    if (!m.paso([&] { p = ProponerNumero(bd(), agente_, sucursal()); })) return;
    // When the branch is taken, the month that holds it is reported and the number field is left
    // as it was.
    if (!p.libre()) {
        mostrarMensaje(TextoNumeroOcupado(p.mesOcupado), Icono::Critico, Botones::Aceptar, QStringLiteral("Atención"));
        return;
    }
    AsignarTextoMascara(MEComp_, QString::number(p.correlativo));
}

void frmp410::buscarComprobante() {
    // Every one of these must be present, or leaving the number field does nothing.
    if (sinAgentes_ || agente_.vacio() || padron::digitos(mskSucursal_->text()).isEmpty() || padron::digitos(MEComp_->text()).isEmpty())
        return;
    habilitarCampos(true);
    MECuitP_->setFocus();
    botones(false, false, false);
    try {
        const int proximo = ProximoCorrelativo(bd(), agente_, sucursal());
        // Example: if the next free number is 15, typing 15 starts a new certificate, while typing
        // 12 reads the existing one.
        if (padron::digitos(MEComp_->text()).toInt() != proximo) {
            const auto r = LeerRetencion(bd(), agente_, numeroPantalla());
            if (!r) {
                MEComp_->setFocus();
                habilitarCampos(false);
                limpiarCampos();
                recargarGrilla();
                mostrarMensaje(kNoExiste, Icono::Informacion, Botones::Aceptar, windowTitle());
                return;
            }
            mostrarRetencion(*r);
            // The open number comes from the stored record, which later calls use to update,
            // cancel or print it.
            abierto_ = r->numero;
            // An existing certificate can be changed or cancelled, but printing waits until after
            // a change.
            botones(false, true, false);
            return;
        }
        limpiarCampos();
        // For a new certificate the fields are cleared and only Agregar is enabled.
        botones(true, false, false);
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(e.descripcion(), Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
    }
}

void frmp410::mostrarRetencion(const Retencion& r) {
    // While loading, cargando_ stops the combo handlers from overwriting the saved rate and stops
    // calcular from recomputing the saved amounts.
    cargando_ = true;
    AsignarTextoMascara(MECuitP_, r.sujeto.digitos());
    TxtRazonP_->setText(r.razonSocial);
    TxtDom_->setText(r.domicilio);
    MEFecRet_->setFecha(r.fecha);
    ComboCpto_->setCurrentIndex(std::max(0, ComboCpto_->findData(r.concepto)));
    cboProducto_->setCurrentIndex(std::max(0, cboProducto_->findData(r.producto)));
    // La tasa guardada es la del certificado, aunque el concepto haya cambiado después.
    mostrarImporte(METasa_, r.cantUnit);
    mostrarImporte(MEMonto_, r.valor);
    mostrarImporte(MEImpuesto_, r.impuesto);
    mostrarImporte(MEAdicional_, r.adicional);
    mostrarImporte(TxtTotalR_, r.total());
    mostrarImporte(MEPagoE_, r.efectivo);
    mostrarImporte(MEPagoCh_, r.cheque);
    mostrarImporte(TxtTotalP_, r.totalPagos());
    MEChequeGiro_->setText(r.numeroCheque);
    MeFecha_->setFecha(r.fechaCheque);
    TxtBancoP_->setText(r.banco);
    TxtLocaP_->setText(r.localidadBanco);
    cargando_ = false;
    // Cheque fields are usable only when the stored retention had a cheque amount.
    habilitarCheque(r.cheque != 0);
}

// ------------------------------------------------------------------ proveedor, concepto, importes

void frmp410::salirCuitProveedor() {
    const QString numero = padron::digitos(MECuitP_->text());
    if (numero.isEmpty()) return;
    const qint64 valor = numero.toLongLong();
    // A CUIT of 0 is taken without checking; shorter numbers are padded with zeros to 11 digits
    // before ValidarCuit.
    if (valor != 0 && !ValidarCuit(numero.rightJustified(11, QLatin1Char('0')))) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(MECuitP_);
        return;
    }
    // The provider may not be the agent itself.
    if (valor == agente_.numero()) {
        mostrarMensaje(QStringLiteral("Agente de retención no se puede autoretener."), Icono::Critico, Botones::Aceptar,
                       windowTitle());
        SenalarError(MECuitP_);
        return;
    }
    // A name already present is kept; the lookup fills name and domicile only when the name is
    // empty and the provider exists.
    if (!TxtRazonP_->text().isEmpty()) return;
    try {
        if (const auto p = LeerProveedor(bd(), Cuit(valor))) {
            TxtRazonP_->setText(p->razonSocial);
            TxtDom_->setText(p->domicilio);
        }
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(e.descripcion(), Icono::Critico, Botones::Aceptar, QStringLiteral("Error - DatosProveedor"));
    }
}

void frmp410::cambioConcepto() {
    const int codigo = conceptoElegido();
    std::optional<double> alicuota;
    try {
        alicuota = AlicuotaConcepto(bd(), codigo);
    } catch (const ErrorBD&) {
    }
    // If no rate can be read for the concept, the labels and the product row stay as they were.
    if (!alicuota) return;
    // The per-ton concept turns the rate into a price per ton and the amount into a quantity, and
    // shows the product combo.
    const bool porTonelada = codigo == kConceptoPorTonelada;
    Lbl1_->setText(porTonelada ? QStringLiteral("Importe por Tn.:") : QStringLiteral("Tasa %:"));
    Lbl2_->setText(porTonelada ? QStringLiteral("Cantidad:") : QStringLiteral("Monto imponible:"));
    lblProducto_->setVisible(porTonelada);
    cboProducto_->setVisible(porTonelada);
    // Labels follow the concept even while loading, but a loaded certificate keeps its stored
    // rate.
    if (cargando_) return;
    if (porTonelada) cambioProducto();
    else mostrarImporte(METasa_, *alicuota);
}

void frmp410::cambioProducto() {
    // Only the per-ton concept uses the product. The price is found by matching codes in a fresh
    // Productos read, and a missing product or a read error leaves 0.
    if (cargando_ || conceptoElegido() != kConceptoPorTonelada) return;
    double unitario = 0;
    const int codigo = cboProducto_->currentData().toInt();
    try {
        for (const Producto& p : Productos(bd()))
            if (p.codigo == codigo) unitario = p.importeUnitario;
    } catch (const ErrorBD&) {
    }
    mostrarImporte(METasa_, unitario);
}

void frmp410::calcular() {
    if (cargando_) return;
    // CalcularImportes receives the concept, amount and rate; the retention total shown is the
    // i.total it returns.
    const Importes i = CalcularImportes(conceptoElegido(), importe(MEMonto_), importe(METasa_));
    mostrarImporte(MEImpuesto_, i.impuesto);
    mostrarImporte(MEAdicional_, i.adicional);
    mostrarImporte(TxtTotalR_, i.total);
}

void frmp410::salirPago(QLineEdit* campo) {
    if (campo == MEPagoCh_) {
        const bool hay = importe(MEPagoCh_) != 0;
        // A date of today is offered only the first time a cheque amount appears, that is, while
        // the cheque fields are still disabled.
        if (hay && !MEChequeGiro_->isEnabled()) MeFecha_->setFecha(hoy());
        // A zero cheque amount wipes the cheque number, date, bank and locality so no stale
        // details are saved.
        if (!hay) {
            MEChequeGiro_->clear();
            MeFecha_->setFecha(QDate());
            TxtBancoP_->clear();
            TxtLocaP_->clear();
        }
        habilitarCheque(hay);
    }
    mostrarImporte(campo, importe(campo));
    // The payment total is cash plus cheque, rounded; for example 100.50 + 200.25 gives 300.75.
    mostrarImporte(TxtTotalP_, Redondear(importe(MEPagoE_) + importe(MEPagoCh_)));
}

bool frmp410::salirFecha(CampoFecha* campo) {
    // A valid date returns true silently; otherwise the field is flagged and false is returned.
    if (campo->valida()) return true;
    mostrarMensaje(QStringLiteral("Fecha inválida."), Icono::Critico, Botones::Aceptar, windowTitle());
    SenalarError(campo);
    return false;
}

// ------------------------------------------------------------------ selectores

void frmp410::selectorContribuyentes() {
    if (findChild<frmPContribuyentes*>()) return;
    AsignarTextoMascara(MECuit_, QString());
    LblRazon_->clear();
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    // Only a taxpayer taken from the picker is run through salirCuit, which confirms it and loads
    // its grid.
    if (LeerContribuyente(MECuit_, LblRazon_)) {
        MECuit_->setFocus();
        salirCuit();
    }
}

void frmp410::selectorProveedores() {
    frmPProveedores selector(this);
    selector.exec();
    // This three-widget LeerProveedor overload fills CUIT, name and domicile from whatever the
    // picker left.
    LeerProveedor(MECuitP_, TxtRazonP_, TxtDom_);
}

// ------------------------------------------------------------------ grabar

bool frmp410::ValidarTodo() {
    DatosAValidar d;
    d.razonSocial = TxtRazonP_->text();
    d.domicilio = TxtDom_->text();
    d.hayFecha = MEFecRet_->fecha().isValid();
    d.monto = importe(MEMonto_);
    d.efectivo = importe(MEPagoE_);
    d.cheque = importe(MEPagoCh_);
    d.numeroCheque = MEChequeGiro_->text();
    // The cheque date text is passed only for a valid date; otherwise an empty string goes to the
    // checks.
    d.textoFechaCheque = MeFecha_->fecha().isValid() ? MeFecha_->text() : QString();
    d.banco = TxtBancoP_->text();
    d.localidad = TxtLocaP_->text();
    const auto falla = retenciones::ValidarTodo(d);
    if (!falla) return true;
    QWidget* campo = nullptr;
    // The failing field reported by retenciones::ValidarTodo is mapped back to its widget, which
    // gets focus before the message appears.
    switch (falla->campo) {
    case CampoRetencion::Razon: campo = TxtRazonP_; break;
    case CampoRetencion::Domicilio: campo = TxtDom_; break;
    case CampoRetencion::Fecha: campo = MEFecRet_; break;
    case CampoRetencion::Monto: campo = MEMonto_; break;
    case CampoRetencion::NumeroCheque: campo = MEChequeGiro_; break;
    case CampoRetencion::FechaCheque: campo = MeFecha_; break;
    case CampoRetencion::Banco: campo = TxtBancoP_; break;
    case CampoRetencion::Localidad: campo = TxtLocaP_; break;
    case CampoRetencion::Efectivo: campo = MEPagoE_; break;
    }
    campo->setFocus();
    mostrarMensaje(falla->texto);
    return false;
}

bool frmp410::totalesCoinciden() {
    // Con pagos, el total que se ve de los pagos tiene que ser el de la retención.
    if (importe(TxtTotalP_) == 0 || TxtTotalP_->text() == TxtTotalR_->text()) return true;
    mostrarMensaje(kTotalesNoCoinciden, Icono::Critico, Botones::Aceptar, windowTitle());
    SenalarError(TxtTotalR_);
    SenalarError(TxtTotalP_);
    MEPagoE_->setFocus();
    return false;
}

Retencion frmp410::retencionPantalla() const {
    Retencion r;
    r.agente = agente_;
    // For a new certificate this is 0; after buscarComprobante or agregar it is the number that
    // ModificarRetencion updates.
    r.numero = abierto_;
    r.sujeto = Cuit::deTexto(MECuitP_->text()).value_or(Cuit());
    r.razonSocial = TxtRazonP_->text();
    r.domicilio = TxtDom_->text();
    r.fecha = MEFecRet_->fecha();
    r.concepto = conceptoElegido();
    r.valor = importe(MEMonto_);
    r.cantUnit = importe(METasa_);
    r.impuesto = importe(MEImpuesto_);
    r.adicional = importe(MEAdicional_);
    r.efectivo = importe(MEPagoE_);
    r.cheque = importe(MEPagoCh_);
    r.numeroCheque = MEChequeGiro_->text();
    r.fechaCheque = MeFecha_->fecha();
    r.banco = TxtBancoP_->text();
    r.localidadBanco = TxtLocaP_->text();
    r.producto = cboProducto_->currentData().toInt();
    return r;
}

void frmp410::agregar() {
    // Los campos que todavía tienen el foco se toman como si se hubieran dejado.
    mostrarImporte(TxtTotalP_, Redondear(importe(MEPagoE_) + importe(MEPagoCh_)));
    if (!ValidarTodo() || !totalesCoinciden()) return;
    qint64 numero = 0;
    {
        const CursorEspera espera;
        numero = AgregarRetencion(bd(), retencionPantalla(), sucursal());
    }
    // A result of 0 means nothing was saved, so the screen stays as it was.
    if (numero == 0) return;
    // The field shows only the lowest six decimal digits; for example 3000123 becomes 123.
    AsignarTextoMascara(MEComp_, QString::number(numero % 1000000));
    // The new certificate becomes the open one, so Modificar, Anular and printing act on it.
    abierto_ = numero;
    recargarGrilla();
    if (mostrarMensaje(QStringLiteral("Desea continuar con la Impresión?"), Icono::Pregunta, Botones::SiNo,
                       QStringLiteral("Impresión")) == Si) {
        SalidaVentana salida(false, this);
        ImprimirRetencion(bd(), agente_, numero, salida);
    }
    botones(false, true, true);
    // Al volver a la sucursal la pantalla queda lista para el certificado siguiente.
    MEComp_->setFocus();
    mskSucursal_->setFocus();
}

void frmp410::modificar() {
    mostrarImporte(TxtTotalP_, Redondear(importe(MEPagoE_) + importe(MEPagoCh_)));
    // Nothing is saved unless a certificate is open, every field passes and the totals agree.
    if (abierto_ == 0 || !ValidarTodo() || !totalesCoinciden()) return;
    if (!ModificarRetencion(bd(), retencionPantalla())) return;
    recargarGrilla();
    botones(false, true, true);
}

void frmp410::anular() {
    // After a successful cancel, the form is cleared and disabled and the number is emptied so a
    // new one can be typed.
    if (abierto_ == 0 || !AnularRetencion(bd(), agente_, abierto_)) return;
    recargarGrilla();
    habilitarCampos(false);
    limpiarCampos();
    botones(false, false, false);
    AsignarTextoMascara(MEComp_, QString());
    MEComp_->setFocus();
}

void frmp410::imprimir(bool vistaPrevia) {
    if (abierto_ == 0) return;
    SalidaVentana salida(vistaPrevia, this);
    const bool impreso = ImprimirRetencion(bd(), agente_, abierto_, salida);
    // Only a real print that succeeded disables Imprimir; a preview leaves it enabled.
    if (!vistaPrevia && impreso) cmdImprimir_->setEnabled(false);
}

}  // namespace rvx
