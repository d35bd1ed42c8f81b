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
#include <QTableView>
#include <QVBoxLayout>

#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/dialogo.h"
#include "common/ventanas/frmPCalles.h"
#include "common/ventanas/frmPLocalidades.h"
#include "common/ventanas/lectores.h"
#include "core/cursor.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/modelorowset.h"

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

    botones(false, false);
    habilitarDomicilio(false);
    enlazarGrilla();
    MECuit_->setFocus();
}

frmp301::~frmp301() = default;

void frmp301::armar() {
    MECuit_ = Campo(this, "MECuit", 0, QStringLiteral("99-99999999-9"));
    TxtRazon_ = Campo(this, "TxtRazon", 30);

    auto* marco = new QGroupBox(QStringLiteral("Domicilio Legal/Fiscal"), this);
    marco->setObjectName(QStringLiteral("fraDomicilio"));
    MECodCalle_ = Campo(marco, "MECodCalle", 0, QStringLiteral("99999"));
    lblCalle_ = Campo(marco, "lblCalle", 22, QString(), 30);
    MENro_ = Campo(marco, "MENro", 0, QStringLiteral("99999"));
    MEPiso_ = Campo(marco, "MEPiso", 2);
    MEDpto_ = Campo(marco, "MEDpto", 3);
    TxtBarrio_ = Campo(marco, "TxtBarrio", 15);
    MELoca_ = Campo(marco, "MELoca", 0, QStringLiteral("99999"));
    LblLoca_ = Visor(marco, "LblLoca", 30);
    lblPostal_ = Visor(marco, "lblPostal", 8);
    LblProvincia_ = Visor(marco, "LblProvincia", 30);

    // Columnas: rótulo, código, nombre, y los tres pares rótulo-campo de número, piso y departamento.
    auto* g = new QGridLayout(marco);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(8);
    g->addWidget(Rotulo(marco, QStringLiteral("Calle:")), 0, 0);
    g->addWidget(MECodCalle_, 0, 1);
    g->addWidget(lblCalle_, 0, 2);
    g->addWidget(Rotulo(marco, QStringLiteral("Nro:")), 0, 3);
    g->addWidget(MENro_, 0, 4);
    g->addWidget(Rotulo(marco, QStringLiteral("Piso:")), 0, 5);
    g->addWidget(MEPiso_, 0, 6);
    g->addWidget(Rotulo(marco, QStringLiteral("Dpto.:")), 0, 7);
    g->addWidget(MEDpto_, 0, 8);
    g->addWidget(Rotulo(marco, QStringLiteral("Barrio:")), 1, 0);
    g->addWidget(TxtBarrio_, 1, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(Rotulo(marco, QStringLiteral("Localidad:")), 2, 0);
    g->addWidget(MELoca_, 2, 1);
    g->addWidget(LblLoca_, 2, 2, 1, 7);
    g->addWidget(Rotulo(marco, QStringLiteral("C.P.:")), 3, 0);
    g->addWidget(lblPostal_, 3, 1);
    g->addLayout(Fila({Rotulo(marco, QStringLiteral("Provincia:")), LblProvincia_}, false), 3, 2, 1, 7);

    auto* arriba = Fila({Rotulo(this, QStringLiteral("C.U.I.T.:")), MECuit_}, false);
    arriba->addSpacing(6);
    // El nombre llega hasta el borde derecho del marco de abajo.
    TxtRazon_->setMaximumWidth(QWIDGETSIZE_MAX);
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
    mostrarMensaje(QStringLiteral("Error %1\n%2").arg(numero).arg(descripcion), Icono::Critico, Botones::Aceptar, windowTitle());
}

// ---------------------------------------------------------------- teclado y foco

bool frmp301::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == DBGrid1_) return teclaGrilla(k->key(), k->text());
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

void frmp301::entrarCampo(QWidget* campo) {
    if (campo == MECuit_) botones(false, false);
}

void frmp301::salirCampo(QWidget* campo, QWidget* destino) {
    if (campo == MECuit_)
        salirCuit(destino);
    else if (campo == MECodCalle_)
        salirCalle();
    else if (campo == MELoca_)
        salirLocalidad();
}

void frmp301::salirCuit(QWidget* destino) {
    if (destino == DBGrid1_) return;
    QString digitos = clientes::DigitosCuit(MECuit_->text());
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
    const double cuit = clientes::CuitNumero(digitos);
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
void frmp301::salirCalle() {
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

void frmp301::salirLocalidad() {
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
    AsignarTextoMascara(MECuit_, clientes::CuitTexto(c.cuit));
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
