/*
 * Maintains clients and suppliers by CUIT. The operator types a CUIT or picks a grid row, the
 * matching record is opened into rsCliente_, and its name and address are shown in the fields and
 * the BloqueDomicilio. Leaving the CUIT field runs salirCuit, which opens the record and sets the
 * buttons: Add when no row exists, Modify and Delete when one does. Add and Modify first validate
 * the screen with ValidarTodo; all three actions then write through the clientes functions on
 * rsCliente_ and reload the grid from the database. cuitAbierto_ holds the CUIT last opened, and
 * datosPantalla uses it instead of the text in the field.
 */
#include "register/ventanas/frmp301.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/dialogo.h"
#include "core/cursor.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "common/modelorowset.h"
#include "register/ventanas/bloquedomicilio.h"

namespace rvx {

const QString frmp301::kModoClientes = QStringLiteral("CP");

namespace {
const QString kTitulo = QStringLiteral("Clientes/Proveedores");
constexpr int kMargen = 10;
}  // namespace

frmp301::frmp301(const QString& modo, QWidget* padre)
    : Dialogo(QStringLiteral("frmp301"), kTitulo, kTemaAyuda, padre), modo_(modo == kModoClientes ? modo : kModoClientes) {
    armar();
    connect(CmdAgregar_, &QPushButton::clicked, this, &frmp301::agregar);
    connect(CmdModificar_, &QPushButton::clicked, this, &frmp301::modificar);
    connect(CmdEliminar_, &QPushButton::clicked, this, &frmp301::eliminar);

    // The three action buttons start off and the address block starts disabled. They turn on only
    // after a CUIT is opened from the field or from a grid row.
    botones(false, false);
    habilitarDomicilio(false);
    enlazarGrilla();
    MECuit_->setFocus();
}

frmp301::~frmp301() = default;

void frmp301::armar() {
    MECuit_ = Campo(this, "MECuit", 0, QStringLiteral("99-99999999-9"));
    TxtRazon_ = Campo(this, "TxtRazon", 30);
    // El nombre se guarda en mayúsculas, como en el padrón.
    SoloMayusculas(TxtRazon_);

    auto* marco = new QGroupBox(QStringLiteral("Domicilio Legal/Fiscal"), this);
    marco->setObjectName(QStringLiteral("fraDomicilioLegal"));
    BloqueDomicilio::Opciones opciones;
    opciones.estacionPostalYTelefono = false;
    opciones.botonesSelector = false;
    opciones.selectorSiNoEsta = true;
    domicilio_ = new BloqueDomicilio(opciones, marco);
    auto* capaMarco = new QVBoxLayout(marco);
    capaMarco->setContentsMargins(0, 0, 0, 0);
    capaMarco->addWidget(domicilio_);

    auto* arriba = Fila({Rotulo(this, QStringLiteral("C.U.I.T.:")), MECuit_}, false);
    arriba->addSpacing(6);
    // El nombre llega hasta el borde derecho del marco de abajo.
    TxtRazon_->setMaximumWidth(QWIDGETSIZE_MAX);
    // The field's current width becomes its minimum before it is added with stretch 1. The name
    // can then grow with the row but not shrink below that width.
    TxtRazon_->setMinimumWidth(TxtRazon_->width());
    arriba->addWidget(TxtRazon_, 1);

    CmdAgregar_ = Boton(this, "CmdAgregar", QStringLiteral("&Agregar"));
    CmdModificar_ = Boton(this, "CmdModificar", QStringLiteral("&Modificar"));
    CmdEliminar_ = Boton(this, "CmdEliminar", QStringLiteral("&Eliminar"));
    CmdSalir_ = botonSalir(this);
    CmdAyuda_ = botonAyuda(this);
    auto* fila = Fila({CmdAgregar_, CmdModificar_, CmdEliminar_});
    fila->addWidget(CmdSalir_);
    fila->addWidget(CmdAyuda_);

    modelo_ = new ModeloRowSet(this);
    DBGrid1_ = new QTableView(this);
    DBGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1_->setModel(modelo_);
    // Diez filas a la vista, como la grilla del padrón.
    PrepararGrilla(DBGrid1_, 10);
    DBGrid1_->verticalHeader()->setMinimumWidth(28);
    // The filter goes on the view for key presses and on its viewport for double clicks, because
    // Qt delivers mouse events to the viewport, not to the view.
    DBGrid1_->installEventFilter(this);
    DBGrid1_->viewport()->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(kMargen, kMargen, kMargen, kMargen);
    v->setSpacing(8);
    v->addLayout(arriba);
    v->addWidget(marco);
    v->addLayout(fila);
    v->addWidget(DBGrid1_);
    // SetFixedSize makes the dialog take exactly the layout's size hint, so the user cannot resize
    // the window.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Orden del tabulador: los campos en el orden en que se cargan, después los botones y la grilla.
    setTabOrder(MECuit_, TxtRazon_);
    setTabOrder(TxtRazon_, domicilio_->primerCampo());
    const QList<QWidget*> orden{domicilio_->ultimoCampo(), CmdAgregar_, CmdModificar_, CmdEliminar_, CmdSalir_, CmdAyuda_, DBGrid1_};
    // Chains each widget to the next in the list, running from the last address field through the
    // buttons to the grid.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

void frmp301::enlazarGrilla() {
    try {
        // If AbrirGrilla throws, setRowSet is never called, so the model keeps the rows it had and
        // only the error is shown.
        modelo_->setRowSet(clientes::AbrirGrilla(bd()),
                           {{QStringLiteral("nCuit"), QStringLiteral("C.U.I.T."), QStringLiteral("00-00000000-0"), Qt::AlignLeft | Qt::AlignVCenter, false},
                            {QStringLiteral("cRazSoc"), QStringLiteral("Razón Social"), QString(), Qt::AlignLeft | Qt::AlignVCenter, false}});
    } catch (const ErrorBD& e) {
        errorBase(e.numero(), e.descripcion());
        return;
    }
    // The width is measured on a mask one digit longer than the CUIT format, plus 16 pixels of
    // padding.
    DBGrid1_->setColumnWidth(0, DBGrid1_->fontMetrics().horizontalAdvance(QStringLiteral("00-00000000-00")) + 16);
    // Making the first row current gives Enter and double click a row to load. With no rows the
    // index stays invalid, and cargarDesdeGrilla reports that none exist.
    if (modelo_->rowCount() > 0) DBGrid1_->setCurrentIndex(modelo_->index(0, 0));
}

void frmp301::errorBase(int numero, const QString& descripcion) {
    mostrarMensaje(cuadroError(numero, descripcion), Icono::Critico, Botones::Aceptar, windowTitle());
}

// ---------------------------------------------------------------- teclado y foco

bool frmp301::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Only key presses on the view itself are routed. The value teclaGrilla returns decides
        // whether the view still handles the key.
        if (objeto == DBGrid1_) return teclaGrilla(k->key(), k->text());
    } else if (evento->type() == QEvent::MouseButtonDblClick && objeto == DBGrid1_->viewport()) {
        // A double click on empty space leaves the current index unchanged, so the row that was
        // already current is loaded.
        const QModelIndex i = DBGrid1_->indexAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
        if (i.isValid()) DBGrid1_->setCurrentIndex(i);
        cargarDesdeGrilla(DBGrid1_->currentIndex().row());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// En la grilla Enter carga la fila; las teclas que escriben algo llevan al CUIT; las de moverse
// (flechas, páginas, tabulador) y Esc siguen su camino.
bool frmp301::teclaGrilla(int tecla, const QString& texto) {
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        cargarDesdeGrilla(DBGrid1_->currentIndex().row());
        return true;
    }
    // Keys with no printable text (arrows, page keys, Tab, Esc) return false and the grid handles
    // them. A printable key is consumed and only moves the focus, so the typed character itself
    // does not reach the CUIT field.
    if (texto.isEmpty() || !texto.at(0).isPrint()) return false;
    if (modelo_->rowCount() == 0)
        mostrarMensaje(QStringLiteral("No Existen Contribuyentes"));
    else
        MECuit_->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmp301::entrarCampo(QWidget* campo) {
    // Entering the CUIT disables all three actions, because the record they act on is reopened
    // when the field is left.
    if (campo == MECuit_) botones(false, false);
}

void frmp301::salirCampo(QWidget* campo, QWidget* destino) {
    if (campo == MECuit_) salirCuit(destino);
}

void frmp301::salirCuit(QWidget* destino) {
    // Moving from the CUIT to the grid skips the lookup, so the grid can be reached without
    // validating a half-typed CUIT.
    if (destino == DBGrid1_) return;
    QString digitos = Cuit::sinSeparadores(MECuit_->text());
    // An empty field becomes CUIT 0, which still goes through the check-digit validation and the
    // lookup. Opening CUIT 0 does not enable the address block.
    if (digitos.isEmpty()) {
        AsignarTextoMascara(MECuit_, QStringLiteral("0"));
        digitos = QStringLiteral("0");
    }
    const QString aviso = ValidarCuitDigito(digitos);
    // A non-empty text means the digits failed. The warning is shown and focus returns, and
    // rsCliente_ and cuitAbierto_ keep the values they had.
    if (!aviso.isEmpty()) {
        mostrarMensaje(aviso);
        MECuit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // If deTexto yields nothing, a default-constructed Cuit is used.
    const Cuit cuit = Cuit::deTexto(digitos).value_or(Cuit());
    try {
        rsCliente_ = clientes::AbrirCliente(bd(), cuit);
    } catch (const ErrorBD& e) {
        // Resetting rsCliente_ makes Add, Modify and Delete return at once until another CUIT is
        // opened.
        rsCliente_.reset();
        errorBase(e.numero(), e.descripcion());
        return;
    }
    cuitAbierto_ = cuit;
    if (cuit != 0) habilitarDomicilio(true);
    // eof means there is no row for this CUIT. The screen is cleared, the typed digits are put
    // back and only Add is enabled. Otherwise the row is shown and Modify and Delete are enabled.
    if (rsCliente_->eof()) {
        limpiar();
        AsignarTextoMascara(MECuit_, digitos);
        botones(true, false);
    } else {
        mostrarCliente(clientes::LeerFila(*rsCliente_));
        botones(false, true);
    }
}

// ---------------------------------------------------------------- grilla

void frmp301::cargarDesdeGrilla(int fila) {
    if (modelo_->rowCount() == 0) {
        mostrarMensaje(QStringLiteral("No Existen Contribuyentes"));
        return;
    }
    // A row of -1, meaning no current index, loads the first row.
    if (fila < 0) fila = 0;
    clientes::Cliente c;
    try {
        c = clientes::LeerDeGrilla(bd(), *modelo_->rowSet(), fila);
    } catch (const ErrorBD& e) {
        // Otro lo borró mientras tanto: la grilla vuelve a leer sus filas y deja de mostrarlo.
        if (e.numero() == errbd::RegistroEliminado) {
            try {
                // The reload has its own try so that a second error while reloading is shown
                // rather than escaping the handler.
                modelo_->recargar();
            } catch (const ErrorBD& otro) {
                errorBase(otro.numero(), otro.descripcion());
            }
        } else {
            errorBase(e.numero(), e.descripcion());
        }
        return;
    }
    mostrarCliente(c);
    habilitarDomicilio(true);
    botones(false, true);
    // Al dejar el CUIT se abre la fila (la misma que se muestra) para modificarla o borrarla.
    MECuit_->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- altas, cambios y bajas

bool frmp301::ValidarTodo() {
    const domicilio::Validacion v = clientes::Validar(datosPantalla());
    if (v.campo == domicilio::Falta::Nada) return true;
    mostrarMensaje(v.texto);
    // A missing name sends focus to TxtRazon_, a missing street to the street-name field, and any
    // other missing field to the locality field.
    QWidget* campo = v.campo == domicilio::Falta::Nombre ? static_cast<QWidget*>(TxtRazon_)
                     : v.campo == domicilio::Falta::Calle ? static_cast<QWidget*>(domicilio_->campoNombreCalle())
                                                           : static_cast<QWidget*>(domicilio_->campoLocalidad());
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmp301::agregar() {
    // rsCliente_ is empty until salirCuit opens a CUIT; until then the button does nothing.
    if (!rsCliente_ || !ValidarTodo()) return;
    {
        // The wait cursor lives in its own block, so it is gone before the success message box
        // appears. A false from Agregar leaves the screen as it was.
        const CursorEspera espera;
        if (!clientes::Agregar(*rsCliente_, datosPantalla(), windowTitle())) return;
    }
    mostrarMensaje(QStringLiteral("Alta Realizada"));
    // After an add, the screen is emptied and the buttons are disabled, so a new CUIT has to be
    // entered. A modify keeps the record on screen.
    limpiar();
    botones(false, false);
    enlazarGrilla();
    CmdSalir_->setFocus(Qt::OtherFocusReason);
}

void frmp301::modificar() {
    if (!rsCliente_ || !ValidarTodo()) return;
    {
        const CursorEspera espera;
        if (!clientes::Modificar(*rsCliente_, datosPantalla(), windowTitle())) return;
        // enlazarGrilla rebuilds the model and makes the first row current, so the grid does not
        // keep its position after a change.
        enlazarGrilla();
    }
    mostrarMensaje(QStringLiteral("Modificación Realizada"));
    CmdSalir_->setFocus(Qt::OtherFocusReason);
}

void frmp301::eliminar() {
    if (!rsCliente_) return;
    {
        const CursorEspera espera;
        // Eliminar takes only rsCliente_ and the title, not the screen data, which is why no
        // ValidarTodo runs before it.
        if (!clientes::Eliminar(*rsCliente_, windowTitle())) return;
        enlazarGrilla();
    }
    limpiar();
    botones(false, false);
    CmdSalir_->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- campos

void frmp301::mostrarCliente(const clientes::Cliente& c) {
    AsignarTextoMascara(MECuit_, c.cuit.digitos());
    TxtRazon_->setText(c.razonSocial);
    domicilio_->mostrar(c);
}

clientes::Cliente frmp301::datosPantalla() const {
    clientes::Cliente c;
    // The CUIT comes from cuitAbierto_, the one salirCuit last opened, not from the text now in
    // MECuit_.
    c.cuit = cuitAbierto_;
    c.razonSocial = TxtRazon_->text();
    // Assigning through the domicilio::Domicilio base reference overwrites only the address part
    // of c. The cuit and razonSocial set above are kept.
    static_cast<domicilio::Domicilio&>(c) = domicilio_->datos();
    return c;
}

void frmp301::limpiar() {
    for (QLineEdit* c : {MECuit_, TxtRazon_}) c->clear();
    domicilio_->limpiar();
}

void frmp301::habilitarDomicilio(bool si) { domicilio_->habilitar(si); }

void frmp301::botones(bool agregar, bool modificarEliminar) {
    CmdAgregar_->setEnabled(agregar);
    CmdModificar_->setEnabled(modificarEliminar);
    CmdEliminar_->setEnabled(modificarEliminar);
}

}  // namespace rvx
