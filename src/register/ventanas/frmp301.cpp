#include "register/ventanas/frmp301.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPCalles.h"
#include "common/ventanas/frmPLocalidades.h"
#include "common/ventanas/lectores.h"
#include "core/cursor.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/modelorowset.h"
#include "core/ventanas/ayuda.h"

namespace rvx {

const QString frmp301::kModoClientes = QStringLiteral("CP");

namespace {

const QString kTitulo = QStringLiteral("Clientes/Proveedores");
constexpr int kMargen = 10;

QLineEdit* campo(QWidget* padre, const char* nombre, const QString& mascara, int largo, int ancho) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if (!mascara.isEmpty())
        c->setInputMask(mascara);
    else
        c->setMaxLength(largo);
    // Nunca más angosto que lo que admite: la máscara escrita con dígitos, o las letras de un campo corto.
    QString muestra = mascara.isEmpty() ? QString(std::min(largo, 3), QLatin1Char('M')) : mascara;
    muestra.replace(QLatin1Char('9'), QLatin1Char('0'));
    c->setFixedWidth(std::max(ancho, c->fontMetrics().horizontalAdvance(muestra) + 16));
    return c;
}

// Dato que se muestra y no se escribe: con marco hundido, para que se lea como un campo.
QLabel* visor(QWidget* padre, const char* nombre, int ancho) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(ancho);
    return l;
}

QLabel* rotulo(QWidget* padre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setMinimumWidth(std::max(88, b->sizeHint().width()));
    return b;
}

}  // namespace

frmp301::frmp301(const QString& modo, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      modo_(modo == kModoClientes ? modo : kModoClientes) {
    setObjectName(QStringLiteral("frmp301"));
    setWindowTitle(kTitulo);
    armar();
    asignarTemaAyuda(this, kTemaAyuda);
    connect(CmdAyuda_, &QPushButton::clicked, this, [this] { abrirAyudaDe(this); });
    connect(CmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdAgregar_, &QPushButton::clicked, this, &frmp301::agregar);
    connect(CmdModificar_, &QPushButton::clicked, this, &frmp301::modificar);
    connect(CmdEliminar_, &QPushButton::clicked, this, &frmp301::eliminar);
    connect(qApp, &QApplication::focusChanged, this, &frmp301::cambioFoco);

    botones(false, false);
    habilitarDomicilio(false);
    enlazarGrilla();
    MECuit_->setFocus();
}

frmp301::~frmp301() {
    // Al destruirse los controles cambia el foco: la ventana ya a medio desarmar no debe atenderlo.
    disconnect(qApp, nullptr, this, nullptr);
}

void frmp301::armar() {
    MECuit_ = campo(this, "MECuit", QStringLiteral("99-99999999-9"), 0, 110);
    TxtRazon_ = campo(this, "TxtRazon", QString(), 30, 290);

    auto* marco = new QGroupBox(QStringLiteral("Domicilio Legal/Fiscal"), this);
    marco->setObjectName(QStringLiteral("fraDomicilio"));
    MECodCalle_ = campo(marco, "MECodCalle", QStringLiteral("99999"), 0, 60);
    lblCalle_ = campo(marco, "lblCalle", QString(), 22, 190);
    MENro_ = campo(marco, "MENro", QStringLiteral("99999"), 0, 60);
    MEPiso_ = campo(marco, "MEPiso", QString(), 2, 36);
    MEDpto_ = campo(marco, "MEDpto", QString(), 3, 44);
    TxtBarrio_ = campo(marco, "TxtBarrio", QString(), 15, 150);
    MELoca_ = campo(marco, "MELoca", QStringLiteral("99999"), 0, 60);
    LblLoca_ = visor(marco, "LblLoca", 200);
    lblPostal_ = visor(marco, "lblPostal", 60);
    LblProvincia_ = visor(marco, "LblProvincia", 200);
    for (QLabel* l : {LblLoca_, lblPostal_, LblProvincia_}) l->setFixedHeight(MELoca_->sizeHint().height());
    lblPostal_->setFixedWidth(MELoca_->width());

    // Columnas: rótulo, código, nombre, y los tres pares rótulo-campo de número, piso y departamento.
    auto* g = new QGridLayout(marco);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(8);
    g->addWidget(rotulo(marco, QStringLiteral("Calle:")), 0, 0);
    g->addWidget(MECodCalle_, 0, 1);
    g->addWidget(lblCalle_, 0, 2);
    g->addWidget(rotulo(marco, QStringLiteral("Nro:")), 0, 3);
    g->addWidget(MENro_, 0, 4);
    g->addWidget(rotulo(marco, QStringLiteral("Piso:")), 0, 5);
    g->addWidget(MEPiso_, 0, 6);
    g->addWidget(rotulo(marco, QStringLiteral("Dpto.:")), 0, 7);
    g->addWidget(MEDpto_, 0, 8);
    g->addWidget(rotulo(marco, QStringLiteral("Barrio:")), 1, 0);
    g->addWidget(TxtBarrio_, 1, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(rotulo(marco, QStringLiteral("Localidad:")), 2, 0);
    g->addWidget(MELoca_, 2, 1);
    g->addWidget(LblLoca_, 2, 2, 1, 7);
    g->addWidget(rotulo(marco, QStringLiteral("C.P.:")), 3, 0);
    g->addWidget(lblPostal_, 3, 1);
    auto* provincia = new QHBoxLayout;
    provincia->setSpacing(6);
    provincia->addWidget(rotulo(marco, QStringLiteral("Provincia:")));
    provincia->addWidget(LblProvincia_, 1);
    g->addLayout(provincia, 3, 2, 1, 7);

    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(6);
    arriba->addWidget(rotulo(this, QStringLiteral("C.U.I.T.:")));
    arriba->addWidget(MECuit_);
    arriba->addSpacing(6);
    // El nombre llega hasta el borde derecho del marco de abajo.
    TxtRazon_->setMaximumWidth(QWIDGETSIZE_MAX);
    arriba->addWidget(TxtRazon_, 1);

    CmdAgregar_ = boton(this, "CmdAgregar", QStringLiteral("&Agregar"));
    CmdModificar_ = boton(this, "CmdModificar", QStringLiteral("&Modificar"));
    CmdEliminar_ = boton(this, "CmdEliminar", QStringLiteral("&Eliminar"));
    CmdSalir_ = boton(this, "CmdSalir", QStringLiteral("&Salir"));
    CmdAyuda_ = boton(this, "CmdAyuda", QStringLiteral("&Ayuda"));
    auto* fila = new QHBoxLayout;
    fila->setSpacing(6);
    fila->addWidget(CmdAgregar_);
    fila->addWidget(CmdModificar_);
    fila->addWidget(CmdEliminar_);
    fila->addStretch(1);
    fila->addWidget(CmdSalir_);
    fila->addWidget(CmdAyuda_);

    modelo_ = new ModeloRowSet(this);
    DBGrid1_ = new QTableView(this);
    DBGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1_->setModel(modelo_);
    DBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1_->setAlternatingRowColors(true);
    DBGrid1_->setTabKeyNavigation(false);
    DBGrid1_->verticalHeader()->setDefaultSectionSize(DBGrid1_->fontMetrics().height() + 6);
    DBGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1_->verticalHeader()->setMinimumWidth(28);
    DBGrid1_->horizontalHeader()->setStretchLastSection(true);
    DBGrid1_->horizontalHeader()->setHighlightSections(false);
    // Diez filas a la vista, como la grilla del padrón.
    DBGrid1_->setFixedHeight(DBGrid1_->horizontalHeader()->sizeHint().height() + 10 * DBGrid1_->verticalHeader()->defaultSectionSize() + 4);
    DBGrid1_->installEventFilter(this);
    DBGrid1_->viewport()->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(kMargen, kMargen, kMargen, kMargen);
    v->setSpacing(8);
    v->addLayout(arriba);
    v->addWidget(marco);
    v->addLayout(fila);
    v->addWidget(DBGrid1_);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Orden del tabulador: los campos en el orden en que se cargan, después los botones y la grilla.
    const QList<QWidget*> orden{MECuit_,    TxtRazon_,    MECodCalle_,  lblCalle_,  MENro_,     MEPiso_,    MEDpto_,  TxtBarrio_,
                                MELoca_,    CmdAgregar_,  CmdModificar_, CmdEliminar_, CmdSalir_, CmdAyuda_, DBGrid1_};
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    for (QLineEdit* c : findChildren<QLineEdit*>()) c->installEventFilter(this);
}

void frmp301::enlazarGrilla() {
    try {
        modelo_->setRowSet(clientes::AbrirGrilla(bd()),
                           {{QStringLiteral("nCuit"), QStringLiteral("C.U.I.T."), QStringLiteral("00-00000000-0"), Qt::AlignLeft | Qt::AlignVCenter, false},
                            {QStringLiteral("cRazSoc"), QStringLiteral("Razón Social"), QString(), Qt::AlignLeft | Qt::AlignVCenter, false}});
    } catch (const ErrorBD& e) {
        errorBase(e.numero(), e.descripcion());
        return;
    }
    DBGrid1_->setColumnWidth(0, DBGrid1_->fontMetrics().horizontalAdvance(QStringLiteral("00-00000000-00")) + 16);
    if (modelo_->rowCount() > 0) DBGrid1_->setCurrentIndex(modelo_->index(0, 0));
}

void frmp301::errorBase(int numero, const QString& descripcion) {
    mostrarMensaje(cuadroError(numero, descripcion), Icono::Critico, Botones::Aceptar, windowTitle());
}

// ---------------------------------------------------------------- teclado y foco

bool frmp301::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == DBGrid1_) return teclaGrilla(k->key(), k->text());
        // Enter pasa al campo siguiente, como el tabulador.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QLineEdit*>(objeto)) {
            focusNextChild();
            return true;
        }
    } else if (evento->type() == QEvent::MouseButtonDblClick && objeto == DBGrid1_->viewport()) {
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
    if (texto.isEmpty() || !texto.at(0).isPrint()) return false;
    if (modelo_->rowCount() == 0)
        mostrarMensaje(QStringLiteral("No Existen Contribuyentes"));
    else
        MECuit_->setFocus(Qt::OtherFocusReason);
    return true;
}

// Las salidas de campo se deciden por el campo que se deja y el que recibe el foco. Solo cuentan los
// pasos de un campo a otro de esta ventana: un aviso o un selector que se abre encima no es salir.
void frmp301::cambioFoco(QWidget* anterior, QWidget* actual) {
    if (!actual || actual->window() != this) return;
    if (auto* c = qobject_cast<QLineEdit*>(actual)) SeleccionarTexto(c);
    if (ocupado_ || !anterior || anterior->window() != this || anterior == actual) return;
    const QScopedValueRollback<bool> marca(ocupado_, true);
    if (anterior == MECuit_)
        salirCuit(actual);
    else if (anterior == MECodCalle_)
        salirCalle(actual);
    else if (anterior == MELoca_)
        salirLocalidad(actual);
    if (actual == MECuit_ && QApplication::focusWidget() == MECuit_) entrarCuit();
}

void frmp301::entrarCuit() { botones(false, false); }

void frmp301::salirCuit(QWidget* destino) {
    if (destino == CmdSalir_ || destino == CmdAyuda_ || destino == DBGrid1_) return;
    QString digitos = Cuit::sinSeparadores(MECuit_->text());
    if (digitos.isEmpty()) {
        AsignarTextoMascara(MECuit_, QStringLiteral("0"));
        digitos = QStringLiteral("0");
    }
    const QString aviso = ValidarCuitDigito(digitos);
    if (!aviso.isEmpty()) {
        mostrarMensaje(aviso);
        MECuit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const Cuit cuit = Cuit::deTexto(digitos).value_or(Cuit());
    try {
        rsCliente_ = clientes::AbrirCliente(bd(), cuit);
    } catch (const ErrorBD& e) {
        rsCliente_.reset();
        errorBase(e.numero(), e.descripcion());
        return;
    }
    cuitAbierto_ = cuit;
    if (cuit != 0) habilitarDomicilio(true);
    if (rsCliente_->eof()) {
        limpiar();
        AsignarTextoMascara(MECuit_, digitos);
        botones(true, false);
    } else {
        mostrarCliente(clientes::LeerFila(*rsCliente_));
        botones(false, true);
    }
}

// Un código de calle que no está en el catálogo pasa a 0 y abre el selector; en blanco (o 0, que es
// la calle escrita a mano) pasa a 0 sin selector. En los dos casos se sigue por el nombre de la calle.
void frmp301::salirCalle(QWidget* destino) {
    if (destino == CmdSalir_) return;
    const qint64 codigo = MECodCalle_->text().trimmed().toLongLong();
    if (codigo > 0) {
        try {
            if (const auto nombre = clientes::NombreCalle(bd(), codigo)) {
                lblCalle_->setText(*nombre);
                return;
            }
        } catch (const ErrorBD& e) {
            errorBase(e.numero(), e.descripcion());
            return;
        }
    }
    AsignarTextoMascara(MECodCalle_, QStringLiteral("0"));
    if (codigo > 0) {
        frmPCalles selector(this);
        selector.exec();
        LeerCalle(MECodCalle_, lblCalle_);
        activateWindow();  // sin administrador de ventanas nadie le devuelve la actividad
    }
    lblCalle_->setFocus(Qt::OtherFocusReason);
}

void frmp301::salirLocalidad(QWidget* destino) {
    if (destino == CmdSalir_) return;
    const qint64 codigo = MELoca_->text().trimmed().toLongLong();
    if (codigo > 0) {
        try {
            if (const auto loc = clientes::BuscarLocalidad(bd(), codigo)) {
                LblLoca_->setText(loc->nombre);
                lblPostal_->setText(loc->codigoPostal);
                LblProvincia_->setText(loc->provincia);
                return;
            }
        } catch (const ErrorBD& e) {
            errorBase(e.numero(), e.descripcion());
            return;
        }
    }
    AsignarTextoMascara(MELoca_, QStringLiteral("0"));
    mostrarLocalidad(0);
    frmPLocalidades selector(this);
    selector.exec();
    LeerLocalidad(MELoca_, LblLoca_, lblPostal_, LblProvincia_);
    activateWindow();
}

// ---------------------------------------------------------------- grilla

void frmp301::cargarDesdeGrilla(int fila) {
    if (modelo_->rowCount() == 0) {
        mostrarMensaje(QStringLiteral("No Existen Contribuyentes"));
        return;
    }
    if (fila < 0) fila = 0;
    clientes::Cliente c;
    try {
        c = clientes::LeerDeGrilla(bd(), *modelo_->rowSet(), fila);
    } catch (const ErrorBD& e) {
        // Otro lo borró mientras tanto: la grilla vuelve a leer sus filas y deja de mostrarlo.
        if (e.numero() == errbd::RegistroEliminado) {
            try {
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
    const clientes::Validacion v = clientes::Validar(datosPantalla());
    if (v.campo == clientes::Falta::Nada) return true;
    mostrarMensaje(v.mensaje);
    QWidget* campo = v.campo == clientes::Falta::Nombre ? static_cast<QWidget*>(TxtRazon_)
                     : v.campo == clientes::Falta::Calle ? static_cast<QWidget*>(lblCalle_)
                                                          : static_cast<QWidget*>(MELoca_);
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmp301::agregar() {
    if (!rsCliente_ || !ValidarTodo()) return;
    {
        const CursorEspera espera;
        if (!clientes::Agregar(*rsCliente_, datosPantalla(), windowTitle())) return;
    }
    mostrarMensaje(QStringLiteral("Alta Realizada"));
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
        enlazarGrilla();
    }
    mostrarMensaje(QStringLiteral("Modificación Realizada"));
    CmdSalir_->setFocus(Qt::OtherFocusReason);
}

void frmp301::eliminar() {
    if (!rsCliente_) return;
    {
        const CursorEspera espera;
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
    AsignarTextoMascara(MENro_, QString::number(c.nroDom));
    MEPiso_->setText(c.piso);
    MEDpto_->setText(c.depto);
    TxtBarrio_->setText(c.barrio);
    AsignarTextoMascara(MECodCalle_, QString::number(c.codCalle));
    lblCalle_->setText(c.nomCalle);
    AsignarTextoMascara(MELoca_, QString::number(c.codLoc));
    mostrarLocalidad(c.codLoc);
}

// Nombre, código postal y provincia de la localidad; vacíos si no está en el catálogo.
void frmp301::mostrarLocalidad(qint64 codigo) {
    std::optional<clientes::Localidad> loc;
    if (codigo > 0) {
        try {
            loc = clientes::BuscarLocalidad(bd(), codigo);
        } catch (const ErrorBD& e) {
            errorBase(e.numero(), e.descripcion());
        }
    }
    LblLoca_->setText(loc ? loc->nombre : QString());
    lblPostal_->setText(loc ? loc->codigoPostal : QString());
    LblProvincia_->setText(loc ? loc->provincia : QString());
}

clientes::Cliente frmp301::datosPantalla() const {
    clientes::Cliente c;
    c.cuit = cuitAbierto_;
    c.razonSocial = TxtRazon_->text();
    c.codCalle = MECodCalle_->text().trimmed().toLongLong();
    c.nomCalle = lblCalle_->text();
    c.nroDom = MENro_->text().trimmed().toLongLong();
    c.piso = MEPiso_->text();
    c.depto = MEDpto_->text();
    c.barrio = TxtBarrio_->text();
    c.codLoc = MELoca_->text().trimmed().toLongLong();
    return c;
}

void frmp301::limpiar() {
    for (QLineEdit* c : {MECuit_, TxtRazon_, MECodCalle_, lblCalle_, MENro_, MEPiso_, MEDpto_, TxtBarrio_, MELoca_}) c->clear();
    for (QLabel* l : {LblLoca_, lblPostal_, LblProvincia_}) l->clear();
}

void frmp301::habilitarDomicilio(bool si) {
    for (QLineEdit* c : {MECodCalle_, MEPiso_, MEDpto_, MELoca_}) c->setEnabled(si);
}

void frmp301::botones(bool agregar, bool modificarEliminar) {
    CmdAgregar_->setEnabled(agregar);
    CmdModificar_->setEnabled(modificarEliminar);
    CmdEliminar_->setEnabled(modificarEliminar);
}

}  // namespace rvx
