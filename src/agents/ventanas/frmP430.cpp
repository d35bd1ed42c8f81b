/*
 * Maintains an agent's percepciones: a valid agent C.U.I.T. enables the client and percepción
 * frames and fills the grid from LeerPercepciones. Opening a grid row copies it into the fields
 * and switches to editing, with its key (type, comprobante, concept) kept in abierta_. Modificar
 * rewrites that record, Eliminar deletes it, and Cancelar goes back to adding. Agregar and
 * Modificar both run grabar, which validates with percepciones::ValidarTodo, builds a Percepcion
 * from the screen, and adds or modifies according to editando_ and abierta_. cargando_ stops the
 * client lookup while code fills the fields.
 */
#include "agents/ventanas/frmP430.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "agents/retenciones.h"
#include "common/errores.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/columnas.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/frmPProveedores.h"
#include "common/ventanas/lectores.h"
#include "core/cursor.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "register/contribuyentes.h"

namespace rvx {

using namespace percepciones;

namespace {

const QString kMascaraCuit = QStringLiteral("99-99999999-9");
const QString kSalir = QStringLiteral("&Salir");
const QString kCancelar = QStringLiteral("Cancela&r");

// Format of the three computed amounts in the labels.
QString mostrado(double v) { return formatearNumero(v, QStringLiteral("##,###,##0.00")); }

}  // namespace

frmP430::frmP430(QWidget* padre) : Dialogo(QStringLiteral("frmP430"), kTituloPercepciones, kTemaAyuda, padre) {
    // The wait cursor lasts for the whole construction, list loading included.
    const CursorEspera espera;
    armar();
    ManejadorEstandar m(windowTitle(), QStringLiteral("Form_Load"));
    // A failure while loading the lists is reported under "Form_Load", and the window still opens.
    m.paso([&] { cargarListas(); });
    limpiarCampos();
    // Hasta que se elige el agente, todo lo que sigue está apagado.
    fraCliente_->setEnabled(false);
    fraPercepcion_->setEnabled(false);
    for (QPushButton* b : {CmdAgregar_, CmdModificar_, cmdEliminar_}) b->setEnabled(false);
    fraGrilla_->setEnabled(false);
}

// ------------------------------------------------------------------ armado

void frmP430::armar() {
    auto* capa = new QVBoxLayout(this);
    msknCuit_ = Campo(this, "msknCuit", 0, kMascaraCuit);
    cmdSeleccionarContribuyente_ = BotonSelector(this, "cmdSeleccionarContribuyente", QStringLiteral("Seleccionar Agente (Ctrl+A)"));
    lblcRazSocial_ = Visor(this, "lblcRazSocial", 30);
    capa->addLayout(Fila({Rotulo(this, QStringLiteral("C.U.I.T."), "lblCuit", msknCuit_), msknCuit_, cmdSeleccionarContribuyente_,
                          lblcRazSocial_}));
    auto* medio = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(armarCliente());
    izquierda->addWidget(armarPercepcion());
    medio->addLayout(izquierda);

    fraGrilla_ = new QGroupBox(QStringLiteral("Comprobantes de Percepción"), this);
    fraGrilla_->setObjectName(QStringLiteral("fraGrilla"));
    dbgComprobantes_ = new QTableView(fraGrilla_);
    dbgComprobantes_->setObjectName(QStringLiteral("dbgComprobantes"));
    PrepararGrilla(dbgComprobantes_, 10);
    dbgComprobantes_->verticalHeader()->hide();
    // The six columns match, in order, the items appended in cargarPercepciones; 4 and 5 hold the
    // amounts.
    modelo_ = new QStandardItemModel(0, 6, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Comprobante"), QStringLiteral("Tipo"), QStringLiteral("Fecha"),
                                        QStringLiteral("Cliente"), QStringLiteral("Monto"), QStringLiteral("Impuesto")});
    dbgComprobantes_->setModel(modelo_);
    ColumnaElastica(dbgComprobantes_, 3);  // el cliente
    dbgComprobantes_->setMinimumWidth(600);
    (new QVBoxLayout(fraGrilla_))->addWidget(dbgComprobantes_, 0, Qt::AlignTop);
    medio->addWidget(fraGrilla_, 1);
    capa->addLayout(medio);

    CmdAgregar_ = Boton(this, "CmdAgregar", QStringLiteral("&Agregar"));
    CmdModificar_ = Boton(this, "CmdModificar", QStringLiteral("&Modificar"));
    cmdEliminar_ = Boton(this, "cmdEliminar", QStringLiteral("&Eliminar"));
    auto* cmdAyuda = botonAyuda(this, "CmdAyuda");
    CmdSalir_ = Boton(this, "CmdSalir", kSalir);
    esSalida(CmdSalir_);
    capa->addLayout(Fila({CmdAgregar_, CmdModificar_, cmdEliminar_, cmdAyuda, CmdSalir_}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(msknCuit_, &QLineEdit::textChanged, lblcRazSocial_, &QLabel::clear);
    // El agente se carga con su último dígito: mientras no lo hay, lo que sigue en la ventana está
    // apagado y el foco no tendría adónde ir.
    connect(msknCuit_, &QLineEdit::textChanged, this, [this] {
        const QString digitos = padron::digitos(msknCuit_->text());
        if (digitos.size() == 11 && ValidarCuit(digitos)) cargarAgente();
    });
    // Both buttons run grabar; editando_ and abierta_ decide between adding and modifying.
    connect(CmdAgregar_, &QPushButton::clicked, this, &frmP430::grabar);
    connect(CmdModificar_, &QPushButton::clicked, this, &frmP430::grabar);
    connect(cmdEliminar_, &QPushButton::clicked, this, &frmP430::eliminar);
    connect(CmdSalir_, &QPushButton::clicked, this, &frmP430::salirOCancelar);
    connect(dbgComprobantes_, &QTableView::doubleClicked, this, &frmP430::abrir);
    installEventFilter(this);
    // Filtering every child lets Ctrl+A, Ctrl+C and the button presses be caught whatever has
    // focus.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

QGroupBox* frmP430::armarCliente() {
    fraCliente_ = new QGroupBox(QStringLiteral("Datos del Cliente"), this);
    fraCliente_->setObjectName(QStringLiteral("fraCliente"));
    msknCuit3_ = Campo(fraCliente_, "msknCuit3", 0, kMascaraCuit);
    cmdSeleccionarCliente_ = BotonSelector(fraCliente_, "cmdSeleccionarCliente", QStringLiteral("Seleccionar Cliente (Ctrl+C)"));
    txtcRazSoc_ = Campo(fraCliente_, "txtcRazSoc", 30);
    cbonTipDocum_ = new QComboBox(fraCliente_);
    cbonTipDocum_->setObjectName(QStringLiteral("cbonTipDocum"));
    const QStringList documentos{QStringLiteral("DNI"), QStringLiteral("LC"), QStringLiteral("LE"), QStringLiteral("Otros")};
    // Item data is the 1-based position (DNI 1 … Otros 4); abrir turns a stored type back into an
    // index by subtracting 1.
    for (int i = 0; i < documentos.size(); ++i) cbonTipDocum_->addItem(documentos[i], i + 1);
    mskNoDocum_ = Campo(fraCliente_, "mskNoDocum", 0, QStringLiteral("99999999"));
    auto* g = new QGridLayout(fraCliente_);
    g->addWidget(Rotulo(fraCliente_, QStringLiteral("C.&U.I.T."), "lblCuit3", msknCuit3_), 0, 0);
    g->addLayout(Fila({msknCuit3_, cmdSeleccionarCliente_, txtcRazSoc_}), 0, 1);
    g->addWidget(Rotulo(fraCliente_, QStringLiteral("Tipo &Documento de Identidad:"), "lblTipDocum", cbonTipDocum_), 1, 0);
    g->addLayout(Fila({cbonTipDocum_, Rotulo(fraCliente_, QStringLiteral("&Nº:"), "lblNoDocum", mskNoDocum_), mskNoDocum_}), 1, 1);
    // Every change of the client C.U.I.T. may trigger a provider lookup (see cambioCuitCliente).
    connect(msknCuit3_, &QLineEdit::textChanged, this, &frmP430::cambioCuitCliente);
    return fraCliente_;
}

QGroupBox* frmP430::armarPercepcion() {
    fraPercepcion_ = new QGroupBox(QStringLiteral("Percepción"), this);
    fraPercepcion_->setObjectName(QStringLiteral("fraPercepcion"));
    cbocTipComp_ = new QComboBox(fraPercepcion_);
    cbocTipComp_->setObjectName(QStringLiteral("cbocTipComp"));
    mskcComp_ = Campo(fraPercepcion_, "mskcComp", 0, QStringLiteral("9999-99999999"));
    fudFecPer_ = new CampoFecha(fraPercepcion_, "fudFecPer");
    dbcnCodConcepto_ = new QComboBox(fraPercepcion_);
    dbcnCodConcepto_->setObjectName(QStringLiteral("dbcnCodConcepto"));
    lblTasa_ = Visor(fraPercepcion_, "lblTasa", 8);
    mskMontoImp_ = Campo(fraPercepcion_, "mskMontoImp", 14);
    mskMontoImp_->setAlignment(Qt::AlignRight);
    FiltroTeclaDecimal::instalar(mskMontoImp_);
    lblImpuesto_ = Visor(fraPercepcion_, "lblImpuesto", 14);
    lblAdicional_ = Visor(fraPercepcion_, "lblAdicional", 14);
    lblTotal_ = Visor(fraPercepcion_, "lblTotal", 14);
    for (QLabel* l : {lblTasa_, lblImpuesto_, lblAdicional_, lblTotal_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* g = new QGridLayout(fraPercepcion_);
    g->addWidget(Rotulo(fraPercepcion_, QStringLiteral("Co&mprobante:"), "lblComp", cbocTipComp_), 0, 0);
    g->addLayout(Fila({cbocTipComp_, mskcComp_}), 0, 1, 1, 3);
    RotuloYCampo(g, 1, 0, QStringLiteral("&Fecha:"), "lblFecPer", fudFecPer_);
    g->addWidget(Rotulo(fraPercepcion_, QStringLiteral("En conce&pto de:"), "lblConcepto", dbcnCodConcepto_), 2, 0);
    g->addWidget(dbcnCodConcepto_, 2, 1, 1, 3);
    RotuloYCampo(g, 3, 0, QStringLiteral("&Tasa:"), "lblRotuloTasa", lblTasa_);
    RotuloYCampo(g, 3, 2, QStringLiteral("M&onto:"), "lblMonto", mskMontoImp_);
    RotuloYCampo(g, 4, 0, QStringLiteral("&Impuesto:"), "lblRotuloImpuesto", lblImpuesto_);
    RotuloYCampo(g, 4, 2, QStringLiteral("Adicional &10%:"), "lblRotuloAdicional", lblAdicional_);
    RotuloYCampo(g, 5, 2, QStringLiteral("Tota&l:"), "lblRotuloTotal", lblTotal_);
    connect(dbcnCodConcepto_, &QComboBox::currentIndexChanged, this, &frmP430::cambioConcepto);
    // Amounts are recomputed on every keystroke in the amount.
    connect(mskMontoImp_, &QLineEdit::textChanged, this, &frmP430::calcular);
    return fraPercepcion_;
}

void frmP430::cargarListas() {
    // Only concepts of type 'P', with their code as item data, which abrir and percepcionPantalla
    // use.
    for (const auto& c : retenciones::Conceptos(bd(), QStringLiteral("P"))) dbcnCodConcepto_->addItem(c.nombre, c.codigo);
    RecrearComprobantes(bd());
    for (const auto& t : TiposComprobante(bd())) cbocTipComp_->addItem(t.descripcion, t.codigo);
    cbocTipComp_->setCurrentIndex(0);
}

// ------------------------------------------------------------------ estado

void frmP430::estado(bool editando) {
    editando_ = editando;
    CmdAgregar_->setEnabled(!editando);
    cmdSeleccionarCliente_->setEnabled(!editando);
    // The grid is enabled only when not editing and it has rows; abrir checks this, so no row can
    // be opened in the middle of an edit.
    fraGrilla_->setEnabled(!editando && modelo_->rowCount() > 0);
    CmdModificar_->setEnabled(editando);
    cmdEliminar_->setEnabled(editando);
    CmdSalir_->setText(editando ? kCancelar : kSalir);
    // Leaving editing forgets the opened key, so the next grabar adds.
    if (!editando) abierta_.reset();
}

void frmP430::limpiarCampos() {
    // With cargando_ set, clearing the client C.U.I.T. does not run the lookup, which would move
    // focus and change the name field.
    cargando_ = true;
    AsignarTextoMascara(msknCuit3_, QString());
    txtcRazSoc_->clear();
    txtcRazSoc_->setEnabled(true);
    AsignarTextoMascara(mskNoDocum_, QString());
    AsignarTextoMascara(mskcComp_, QString());
    cbonTipDocum_->setCurrentIndex(0);
    cbocTipComp_->setCurrentIndex(0);
    fudFecPer_->setFecha(hoy());
    mskMontoImp_->setText(QStringLiteral("0"));
    cargando_ = false;
    // Run after cargando_ is cleared, so the labels show the amounts for the reset "0".
    calcular();
    estado(false);
}

void frmP430::cargarPercepciones() {
    const Cuit a = agente();
    ManejadorEstandar m(windowTitle(), QStringLiteral("CargarPercepciones"));
    m.paso([&] { filas_ = LeerPercepciones(bd(), a); });
    // The model is rebuilt from filas_ in the same order, so model row i is filas_[i], which abrir
    // relies on.
    modelo_->removeRows(0, modelo_->rowCount());
    const QLocale es(QLocale::Spanish);
    for (const auto& f : filas_) {
        QList<QStandardItem*> fila{new QStandardItem(f.p.comprobante), new QStandardItem(f.descripcionTipo),
                                   new QStandardItem(es.toString(f.p.fecha, QStringLiteral("dd/MMM/yyyy"))),
                                   new QStandardItem(f.p.razonSocial), new QStandardItem(FormatoImporte(f.p.montoGuardado)),
                                   new QStandardItem(FormatoImporte(f.p.impuestoGuardado))};
        for (int i : {4, 5}) fila[i]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (auto* it : fila) it->setEditable(false);
        modelo_->appendRow(fila);
    }
    ColumnaElastica(dbgComprobantes_, 3);
    // Uses editando_ as it stands, so a reload during an edit keeps the grid disabled.
    fraGrilla_->setEnabled(!editando_ && !filas_.isEmpty());
}

// ------------------------------------------------------------------ campos

Cuit frmP430::agente() const { return Cuit::deTexto(msknCuit_->text()).value_or(Cuit()); }

bool frmP430::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->modifiers() == Qt::ControlModifier && tecla->key() == Qt::Key_A) {
            selectorAgentes();
            return true;
        }
        // Ctrl+C is consumed even when the client selector is unavailable, so it never reaches the
        // focused field as a copy.
        if (tecla->modifiers() == Qt::ControlModifier && tecla->key() == Qt::Key_C) {
            if (cmdSeleccionarCliente_->isEnabled() && fraCliente_->isEnabled()) selectorClientes();
            return true;
        }
        // Enter on the grid opens the current row instead of reaching the dialog's default button.
        if (objeto == dbgComprobantes_ && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            abrir(dbgComprobantes_->currentIndex());
            return true;
        }
    } else if (evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == cmdSeleccionarContribuyente_) {
            selectorAgentes();
            return true;
        }
        if (objeto == cmdSeleccionarCliente_ && cmdSeleccionarCliente_->isEnabled()) {
            selectorClientes();
            return true;
        }
    }
    return Dialogo::eventFilter(objeto, evento);
}

void frmP430::entrarCampo(QWidget* campo) {
    // On entry, the amount is rewritten as plain "0.00" with no grouping and selected for typing;
    // unreadable text becomes empty.
    if (campo == mskMontoImp_) {
        const auto v = LeerImporte(mskMontoImp_->text());
        mskMontoImp_->setText(v ? formatearNumero(*v, QStringLiteral("0.00")) : QString());
        mskMontoImp_->selectAll();
    }
}

void frmP430::salirCampo(QWidget* campo, QWidget* destino) {
    if (campo == msknCuit_) {
        salirCuit();
    } else if (campo == msknCuit3_) {
        salirCuitCliente();
    } else if (campo == mskcComp_) {
        // An incomplete comprobante is reported and focus goes back to it, but leaving is not
        // otherwise blocked.
        if (!ComprobanteCompleto(padron::digitos(mskcComp_->text()))) {
            mostrarMensaje(QStringLiteral("Número de comprobante no válido."), Icono::Critico, Botones::Aceptar, windowTitle());
            mskcComp_->setFocus();
        }
    } else if (campo == fudFecPer_) {
        // An empty date is not flagged here; ValidarTodo catches it through hayFecha.
        if (!fudFecPer_->vacio() && !FechaAceptable(fudFecPer_->fecha())) {
            mostrarMensaje(QStringLiteral("Fecha no válida."), Icono::Critico, Botones::Aceptar, windowTitle());
            SenalarError(fudFecPer_);
        }
    } else if (campo == mskMontoImp_) {
        // On leave, a readable amount takes the grouped format back; unreadable text stays as
        // typed.
        const auto v = LeerImporte(mskMontoImp_->text());
        if (v) mskMontoImp_->setText(FormatoImporte(*v));
    }
    (void)destino;
}

void frmP430::salirCuit() {
    const QString digitos = padron::digitos(msknCuit_->text());
    // Fewer than 11 digits is left quietly, as in the other C.U.I.T. fields.
    if (digitos.size() != 11) return;
    if (!ValidarCuit(digitos)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, windowTitle());
        SenalarError(msknCuit_);
        return;
    }
    cargarAgente();
    msknCuit3_->setFocus();
}

void frmP430::cargarAgente() {
    ManejadorEstandar m(windowTitle(), QStringLiteral("msknCuit"));
    // A failed name lookup is reported, but the agent's fields and grid still load.
    m.paso([&] { lblcRazSocial_->setText(retenciones::NombreContribuyente(bd(), agente()).value_or(QString())); });
    // Clearing first also leaves editing, so a record opened under another agent is not kept.
    limpiarCampos();
    fraCliente_->setEnabled(true);
    fraPercepcion_->setEnabled(true);
    cargarPercepciones();
    estado(false);
}

void frmP430::cambioCuitCliente() {
    if (cargando_) return;
    const QString digitos = padron::digitos(msknCuit3_->text());
    // Until the client C.U.I.T. is complete, the name stays open for typing.
    if (digitos.size() < 11) {
        txtcRazSoc_->setEnabled(true);
        return;
    }
    // An invalid C.U.I.T. keeps whatever is in the name; salirCuitCliente reports it.
    if (!ValidarCuit(digitos)) return;
    std::optional<retenciones::Proveedor> cliente;
    ManejadorEstandar m(windowTitle(), QStringLiteral("msknCuit3"));
    m.paso([&] { cliente = retenciones::LeerProveedor(bd(), Cuit(digitos.toLongLong())); });
    // A provider with a name fills the name field and locks it; otherwise the field is emptied,
    // unlocked and focused for manual entry.
    if (cliente && !cliente->razonSocial.isEmpty()) {
        txtcRazSoc_->setText(cliente->razonSocial);
        txtcRazSoc_->setEnabled(false);
    } else {
        txtcRazSoc_->clear();
        txtcRazSoc_->setEnabled(true);
        txtcRazSoc_->setFocus();
    }
}

void frmP430::salirCuitCliente() {
    const QString digitos = padron::digitos(msknCuit3_->text());
    if (digitos.size() != 11) return;
    QString texto;
    // The client must be valid and differ from the agent; either failure is reported and the field
    // marked.
    if (!ValidarCuit(digitos))
        texto = kCuitInvalido;
    else if (digitos == padron::digitos(msknCuit_->text()))
        texto = QStringLiteral("Agente de percepción no se puede autopercibir.");
    if (texto.isEmpty()) return;
    mostrarMensaje(texto, Icono::Critico, Botones::Aceptar, windowTitle());
    SenalarError(msknCuit3_);
}

void frmP430::cambioConcepto() {
    std::optional<double> alicuota;
    ManejadorEstandar m(windowTitle(), QStringLiteral("dbcnCodConcepto"));
    m.paso([&] { alicuota = retenciones::AlicuotaConcepto(bd(), dbcnCodConcepto_->currentData().toInt(), QStringLiteral("P")); });
    // If the concept is not found, tasa_ and its label keep their previous values.
    if (!alicuota) return;
    tasa_ = *alicuota;
    lblTasa_->setText(FormatoImporte(tasa_));
    calcular();
}

void frmP430::calcular() {
    const auto monto = LeerImporte(mskMontoImp_->text());
    if (!monto) {
        // An unreadable amount shows zeros in all three labels.
        for (QLabel* l : {lblTotal_, lblImpuesto_, lblAdicional_}) l->setText(formatearNumero(0, QStringLiteral("#,###,##0.00")));
        return;
    }
    // Percepciones' two-argument calculation, using the rate of the last concept looked up.
    const Importes i = CalcularImportes(*monto, tasa_);
    lblTotal_->setText(mostrado(i.total));
    lblImpuesto_->setText(mostrado(i.impuesto));
    lblAdicional_->setText(mostrado(i.adicional));
}

void frmP430::abrir(const QModelIndex& indice) {
    // Ignored for an invalid index, a row beyond filas_, or a disabled grid (while editing or with
    // no rows).
    if (!indice.isValid() || indice.row() >= filas_.size() || !fraGrilla_->isEnabled()) return;
    const Percepcion p = filas_[indice.row()].p;
    // limpiarCampos ends by setting cargando_ false; it is set again so that filling the client
    // C.U.I.T. does not look up the provider and replace or lock the stored name.
    limpiarCampos();
    cargando_ = true;
    AsignarTextoMascara(msknCuit3_, p.cliente.vacio() ? QString() : p.cliente.digitos());
    txtcRazSoc_->setText(p.razonSocial);
    // Stored type 3 gives index 2 ("LE"); a type of 0 or less falls to index 0.
    cbonTipDocum_->setCurrentIndex(std::max(0, p.tipoDocumento - 1));
    // An unknown comprobante type falls to the first entry.
    cbocTipComp_->setCurrentIndex(std::max(0, cbocTipComp_->findData(p.tipoComprobante)));
    const int concepto = dbcnCodConcepto_->findData(p.concepto);
    // An unknown concept leaves the combo's current selection.
    if (concepto >= 0) dbcnCodConcepto_->setCurrentIndex(concepto);
    // A document number of 0 shows as empty.
    AsignarTextoMascara(mskNoDocum_, p.documento ? QString::number(p.documento) : QString());
    AsignarTextoMascara(mskcComp_, p.comprobante);
    fudFecPer_->setFecha(p.fecha);
    mskMontoImp_->setText(FormatoImporte(p.monto));
    cargando_ = false;
    calcular();
    estado(true);
    // Set after limpiarCampos and estado(true): limpiarCampos calls estado(false), which resets
    // abierta_.
    abierta_ = Clave{p.tipoComprobante, p.comprobante, p.concepto};
    msknCuit3_->setFocus();
}

// ------------------------------------------------------------------ selectores

void frmP430::selectorAgentes() {
    if (findChild<frmPContribuyentes*>()) return;
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    // After a pick, salirCuit is called directly, since the field's leave handling would not run
    // by itself.
    if (LeerContribuyente(msknCuit_, lblcRazSocial_)) {
        msknCuit_->setFocus();
        salirCuit();
    }
}

void frmP430::selectorClientes() {
    frmPProveedores selector(this);
    selector.exec();
    // The pick is read whatever the selector returned; the text change then runs the client
    // lookup.
    LeerProveedor(msknCuit3_, txtcRazSoc_);
    msknCuit3_->setFocus();
}

// ------------------------------------------------------------------ grabar

bool frmP430::ValidarTodo() {
    DatosAValidar d;
    // Only digits go to validation; the amount goes as raw text for percepciones::ValidarTodo to
    // judge.
    d.agente = padron::digitos(msknCuit_->text());
    d.cliente = padron::digitos(msknCuit3_->text());
    d.documento = padron::digitos(mskNoDocum_->text());
    d.razonSocial = txtcRazSoc_->text();
    d.comprobante = padron::digitos(mskcComp_->text());
    d.hayFecha = fudFecPer_->fecha().isValid();
    d.monto = mskMontoImp_->text();
    const auto falla = percepciones::ValidarTodo(d);
    if (!falla) return true;
    QWidget* campo = nullptr;
    // Maps the failing field to its widget so SenalarError marks the right one.
    switch (falla->campo) {
    case CampoPercepcion::Agente: campo = msknCuit_; break;
    case CampoPercepcion::Cliente: campo = msknCuit3_; break;
    case CampoPercepcion::Razon: campo = txtcRazSoc_; break;
    case CampoPercepcion::Comprobante: campo = mskcComp_; break;
    case CampoPercepcion::Fecha: campo = fudFecPer_; break;
    case CampoPercepcion::Monto: campo = mskMontoImp_; break;
    }
    SenalarError(campo);
    // Agent failures use the window title as caption; the rest use "Error.".
    mostrarMensaje(falla->texto, Icono::Critico, Botones::Aceptar,
                   falla->campo == CampoPercepcion::Agente ? windowTitle() : QStringLiteral("Error."));
    return false;
}

Percepcion frmP430::percepcionPantalla() const {
    Percepcion p;
    p.agente = agente();
    p.tipoComprobante = cbocTipComp_->currentData().toString();
    p.comprobante = padron::digitos(mskcComp_->text());
    p.concepto = dbcnCodConcepto_->currentData().toInt();
    // A client C.U.I.T. that does not parse is saved as an empty Cuit.
    p.cliente = Cuit::deTexto(msknCuit3_->text()).value_or(Cuit());
    p.tipoDocumento = cbonTipDocum_->currentData().toInt();
    p.documento = padron::digitos(mskNoDocum_->text()).toLongLong();
    p.razonSocial = txtcRazSoc_->text();
    p.fecha = fudFecPer_->fecha();
    p.monto = LeerImporte(mskMontoImp_->text()).value_or(0);
    // The rate is tasa_, from the last successful concept lookup, not re-read here.
    p.alicuota = tasa_;
    return p;
}

void frmP430::grabar() {
    if (!ValidarTodo()) return;
    const Percepcion p = percepcionPantalla();
    // Modify needs both editando_ and abierta_. The key is the one opened, so changing type,
    // comprobante or concept rewrites that record.
    const Grabado r = editando_ && abierta_ ? ModificarPercepcion(bd(), *abierta_, p) : AgregarPercepcion(bd(), p);
    // On success the screen is cleared and reloaded; on a duplicate the entered data stays and the
    // comprobante is marked. Any other result leaves the screen as it is.
    if (r == Grabado::Bien) {
        limpiarCampos();
        cargarPercepciones();
        msknCuit3_->setFocus();
    } else if (r == Grabado::Duplicado) {
        SenalarError(mskcComp_);
        cargarPercepciones();
    }
}

void frmP430::eliminar() {
    // Works only while a record is opened. Confirmed or cancelled, the fields are cleared and the
    // grid reloaded, which leaves editing.
    if (!abierta_) return;
    if (mostrarMensaje(TextoEliminar(abierta_->comprobante), Icono::Informacion, Botones::AceptarCancelar, QStringLiteral("Eliminar")) ==
        Aceptar)
        EliminarPercepcion(bd(), agente(), *abierta_);
    limpiarCampos();
    cargarPercepciones();
}

void frmP430::salirOCancelar() {
    // The same button reads Salir while adding and closes; while editing it reads Cancelar and
    // discards the changes.
    if (!editando_) {
        close();
        return;
    }
    limpiarCampos();
    cargarPercepciones();
}

}  // namespace rvx
