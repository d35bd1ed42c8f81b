#include "register/ventanas/frmp110.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/errores.h"
#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/ayuda.h"
#include "register/ventanas/selectoractividades.h"

namespace rvx {

namespace {

constexpr int kTemaAyuda = 2;
constexpr int kPestanaDomicilio = 0;
constexpr int kPestanaActividades = 1;

MDIfrmPpal* ventanaPrincipal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<MDIfrmPpal*>(w)) return p;
    return nullptr;
}

bool focoDelUsuario(QEvent* e) {
    const auto razon = static_cast<QFocusEvent*>(e)->reason();
    return razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason;
}

}  // namespace

frmp110::frmp110(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    const CursorEspera espera;
    setObjectName(QStringLiteral("frmp110"));
    setWindowTitle(padron::kTituloContribuyentes);
    armar();
    habilitarDomicilio(false);
    habilitarBotones(false, false);
    elegirPestana(kPestanaDomicilio);
    asignarTemaAyuda(this, kTemaAyuda);
    instalarFiltros();
    // El texto de carga del menú queda en la principal solo mientras la ventana se arma.
    if (MDIfrmPpal* p = ventanaPrincipal()) p->Mensaje(QString());
}

void frmp110::armar() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 10, 10, 8);
    cuerpo->setSpacing(8);
    raiz->addLayout(cuerpo);

    // C.U.I.T. y razón social.
    auto* arriba = new QHBoxLayout;
    auto* lblCuit = new QLabel(QStringLiteral("C.U.I.T.:"), this);
    lblCuit->setObjectName(QStringLiteral("lblCuit"));
    MECuit_ = new QLineEdit(this);
    MECuit_->setObjectName(QStringLiteral("MECuit"));
    MECuit_->setInputMask(QStringLiteral("99-99999999-9"));
    MECuit_->setFixedWidth(MECuit_->fontMetrics().horizontalAdvance(QStringLiteral("00-00000000-00")) + 14);
    lblCuit->setBuddy(MECuit_);
    cmdSeleccionar_ = new QPushButton(QStringLiteral("..."), this);
    cmdSeleccionar_->setObjectName(QStringLiteral("cmdSeleccionar"));
    cmdSeleccionar_->setToolTip(QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    auto* lblRazon = new QLabel(QStringLiteral("Razón Social:"), this);
    lblRazon->setObjectName(QStringLiteral("lblRazon"));
    TxtRazon_ = new QLineEdit(this);
    TxtRazon_->setObjectName(QStringLiteral("TxtRazon"));
    TxtRazon_->setMaxLength(30);
    lblRazon->setBuddy(TxtRazon_);
    arriba->addWidget(lblCuit);
    arriba->addWidget(MECuit_);
    arriba->addWidget(cmdSeleccionar_);
    arriba->addSpacing(12);
    arriba->addWidget(lblRazon);
    arriba->addWidget(TxtRazon_, 1);
    cuerpo->addLayout(arriba);

    // Pestañas.
    tbs110_ = new QTabWidget(this);
    tbs110_->setObjectName(QStringLiteral("tbs110"));
    tbs110_->addTab(armarDomicilio(), QStringLiteral("Domicilio Legal/Fiscal"));
    auto* fraActividades = new QWidget;
    fraActividades->setObjectName(QStringLiteral("fraActividades"));
    auto* capaActividades = new QVBoxLayout(fraActividades);
    capaActividades->setContentsMargins(6, 6, 6, 6);
    selector_ = new SelectorActividades(fraActividades);
    selector_->setMinimumSize(660, 410);
    capaActividades->addWidget(selector_);
    tbs110_->addTab(fraActividades, QStringLiteral("Actividades"));
    cuerpo->addWidget(tbs110_, 1);
    connect(tbs110_, &QTabWidget::currentChanged, this, &frmp110::elegirPestana);

    auto* navegacion = new QHBoxLayout;
    cmdAnterior_ = new QPushButton(QStringLiteral("< A&nterior"), this);
    cmdAnterior_->setObjectName(QStringLiteral("cmdAnterior"));
    cmdSiguiente_ = new QPushButton(QStringLiteral("Si&guiente >"), this);
    cmdSiguiente_->setObjectName(QStringLiteral("cmdSiguiente"));
    navegacion->addStretch(1);
    navegacion->addWidget(cmdAnterior_);
    navegacion->addWidget(cmdSiguiente_);
    cuerpo->addLayout(navegacion);
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] { elegirPestana(tbs110_->currentIndex() - 1); });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] { elegirPestana(tbs110_->currentIndex() + 1); });

    // Órdenes.
    auto* abajo = new QHBoxLayout;
    auto boton = [this, abajo](QPushButton*& b, const char* nombre, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setMinimumWidth(90);
        abajo->addWidget(b);
    };
    boton(CmdAgregar_, "CmdAgregar", QStringLiteral("&Agregar"));
    boton(CmdEliminar_, "CmdEliminar", QStringLiteral("&Eliminar"));
    boton(CmdModificar_, "CmdModificar", QStringLiteral("&Modificar"));
    abajo->addStretch(1);
    boton(CmdAyuda_, "CmdAyuda", QStringLiteral("&Ayuda"));
    boton(CmdSalir_, "CmdSalir", QStringLiteral("&Salir"));
    cuerpo->addLayout(abajo);
    connect(CmdAgregar_, &QPushButton::clicked, this, &frmp110::agregar);
    connect(CmdModificar_, &QPushButton::clicked, this, &frmp110::modificar);
    connect(CmdEliminar_, &QPushButton::clicked, this, &frmp110::eliminar);
    connect(CmdAyuda_, &QPushButton::clicked, this, [this] { abrirAyudaDe(this); });
    connect(CmdSalir_, &QPushButton::clicked, this, &QDialog::reject);

    sbr110_ = new QStatusBar(this);
    sbr110_->setObjectName(QStringLiteral("sbr110"));
    sbr110_->setSizeGripEnabled(false);
    raiz->addWidget(sbr110_);
    selector_->setBarraEstado(sbr110_);

    // Los "..." no se alcanzan con el teclado: para eso están Ctrl+C, Ctrl+A y Ctrl+L.
    for (QPushButton* b : {cmdSeleccionar_, cmdSeleccionarCalle_, cmdSeleccionarLocalidad_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    }

    connect(TxtRazon_, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString mayusculas = texto.toUpper();
        if (mayusculas == texto) return;
        const int cursor = TxtRazon_->cursorPosition();
        TxtRazon_->setText(mayusculas.left(TxtRazon_->maxLength()));
        TxtRazon_->setCursorPosition(cursor);
    });
    connect(MECuit_, &QLineEdit::textChanged, this, [this] {
        // Otro C.U.I.T. ya no es el contribuyente que se ve: se vacía todo menos C.U.I.T. y nombre.
        if (!limpiando_ && !TxtRazon_->text().isEmpty()) limpiar(false);
    });

    setTabOrder(MECuit_, TxtRazon_);
    setTabOrder(TxtRazon_, tbs110_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmp110::instalarFiltros() {
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(w)) continue;  // Esc en un menú lo cierra a él, no a la ventana
        w->installEventFilter(this);
    }
}

void frmp110::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrada_) return;
    mostrada_ = true;
    centrar();
    // El árbol se arma recién con la ventana a la vista, así se ve avanzar la barra de progreso.
    QTimer::singleShot(0, this, [this] {
        repaint();
        selector_->armarArbol();
    });
}

void frmp110::centrar() {
    QRect marco;
    if (QWidget* p = parentWidget() ? parentWidget()->window() : nullptr; p && p->isVisible())
        marco = p->frameGeometry();
    else if (QScreen* s = screen())
        marco = s->availableGeometry();
    if (marco.isValid()) move(marco.center() - QPoint(width() / 2, height() / 2));
}

// ------------------------------------------------------------------ teclado y foco

bool frmp110::teclaDeVentana(QKeyEvent* tecla) {
    const auto modificadores = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (modificadores == Qt::ControlModifier) {
        switch (tecla->key()) {
        case Qt::Key_C: selectorContribuyentes(); return true;
        case Qt::Key_A: selectorCalles(); return true;
        case Qt::Key_L: selectorLocalidades(); return true;
        default: return false;
        }
    }
    if (modificadores != Qt::NoModifier) return false;
    if (tecla->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return EnterComoTab(this, tecla);
}

bool frmp110::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (teclaDeVentana(static_cast<QKeyEvent*>(evento))) return true;
        break;
    case QEvent::FocusIn:
        // Volver a esta ventana (después de un mensaje o un selector) no es entrar otra vez al campo;
        // el primer campo que recibe el foco al abrirse, sí.
        if (focoDelUsuario(evento) || objeto != ultimoEntrado_) {
            ultimoEntrado_ = objeto;
            entrarCampo(objeto);
        }
        break;
    case QEvent::FocusOut:
        if (focoDelUsuario(evento)) salirCampo(objeto);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            if (objeto == cmdSeleccionar_) selectorContribuyentes();
            else if (objeto == cmdSeleccionarCalle_) selectorCalles();
            else if (objeto == cmdSeleccionarLocalidad_) selectorLocalidades();
            else break;
            return true;
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmp110::entrarCampo(QObject* objeto) {
    if (objeto == MECuit_) habilitarBotones(false, false);
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    // Los campos del selector de actividades seleccionan su texto por su cuenta.
    if (!campo || selector_->isAncestorOf(campo)) return;
    QTimer::singleShot(0, campo, [campo] {
        if (campo->hasFocus()) SeleccionarTexto(campo);
    });
}

void frmp110::salirCampo(QObject* objeto) {
    if (objeto == MECuit_) salirCuit();
    else if (objeto == MECodCalle_) salirCalle();
    else if (objeto == MELoca_) salirLocalidad();
}

// ------------------------------------------------------------------ estado de la pantalla

void frmp110::elegirPestana(int indice) {
    if (indice < 0 || indice >= tbs110_->count()) return;
    if (tbs110_->currentIndex() != indice) tbs110_->setCurrentIndex(indice);  // vuelve aquí por currentChanged
    for (int i = 0; i < tbs110_->count(); ++i) tbs110_->widget(i)->setEnabled(i == indice);
    cmdAnterior_->setEnabled(indice > 0);
    cmdSiguiente_->setEnabled(indice < tbs110_->count() - 1);
}

void frmp110::habilitarDomicilio(bool habilitar) {
    for (QWidget* w : std::initializer_list<QWidget*>{MECodCalle_, MEPiso_, MEDpto_, MELoca_}) w->setEnabled(habilitar);
}

void frmp110::habilitarBotones(bool agregar, bool modificarEliminar) {
    CmdAgregar_->setEnabled(agregar);
    CmdModificar_->setEnabled(modificarEliminar);
    CmdEliminar_->setEnabled(modificarEliminar);
}

void frmp110::limpiar(bool todo) {
    limpiando_ = true;
    // Primero la pestaña: si el foco estaba en una fila de actividades, sale de ella antes de vaciarla.
    elegirPestana(kPestanaDomicilio);
    AsignarTextoMascara(MECodCalle_, QString());
    AsignarTextoMascara(MELoca_, QString());
    AsignarTextoMascara(MENro_, QString());
    for (QLineEdit* c : {lblCalle_, MEPiso_, MEDpto_, TxtBarrio_, txtcEstPostalR_, txtcTelR_}) c->clear();
    for (QLabel* l : {LblLoca_, lblPostal_, LblProvincia_}) l->clear();
    selector_->limpiar();
    periodos_ = {};
    if (todo) {
        AsignarTextoMascara(MECuit_, QString());
        TxtRazon_->clear();
        cuit_ = 0;
    }
    limpiando_ = false;
}

void frmp110::mensajeEstado(const QString& texto) {
    if (texto.isEmpty()) sbr110_->clearMessage();
    else sbr110_->showMessage(texto);
    if (MDIfrmPpal* p = ventanaPrincipal()) p->Mensaje(texto);
}

// ------------------------------------------------------------------ C.U.I.T.

void frmp110::salirCuit() {
    const QString numero = padron::digitos(MECuit_->text());
    if (numero.isEmpty()) return;
    if (!ValidarCuit(numero)) {
        mostrarMensaje(kCuitInvalido, Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        SenalarError(MECuit_);
        return;
    }
    mostrarContribuyente(numero.toLongLong());
}

void frmp110::mostrarContribuyente(qint64 cuit) {
    const CursorEspera espera;
    padron::ContribuyenteLeido leido;
    ManejadorEstandar m(windowTitle(), QStringLiteral("Leer8264Con"));
    if (!m.paso([&] { leido = padron::leerContribuyente(bd(), cuit); })) return;

    cuit_ = cuit;
    habilitarDomicilio(cuit != 0);
    if (leido.datos) {
        mostrarDatos(*leido.datos, leido.localidad);
        habilitarBotones(false, true);
    } else {
        limpiar(false);
        habilitarBotones(true, false);
    }
    periodos_ = leido.periodos;
    selector_->mostrarActividades(leido.actividades);
}

void frmp110::mostrarDatos(const padron::Contribuyente& c, const std::optional<padron::Localidad>& localidad) {
    limpiando_ = true;
    TxtRazon_->setText(c.razonSocial);
    AsignarTextoMascara(MENro_, c.numero ? QString::number(c.numero) : QString());
    MEPiso_->setText(c.piso);
    MEDpto_->setText(c.depto);
    AsignarTextoMascara(MECodCalle_, QString::number(c.codigoCalle));
    lblCalle_->setText(c.nombreCalle);
    TxtBarrio_->setText(c.barrio);
    txtcEstPostalR_->setText(c.estacionPostal);
    txtcTelR_->setText(c.telefono);
    AsignarTextoMascara(MELoca_, QString::number(c.codigoLocalidad));
    mostrarLocalidad(localidad);
    limpiando_ = false;
}

// ------------------------------------------------------------------ grabar y eliminar

padron::Contribuyente frmp110::datosPantalla() const {
    padron::Contribuyente c;
    c.cuit = cuit_;
    c.razonSocial = TxtRazon_->text();
    c.codigoCalle = padron::numeroDeCampo(MECodCalle_->text()).value_or(0);
    c.nombreCalle = lblCalle_->text();
    c.numero = padron::numeroDeCampo(MENro_->text()).value_or(0);
    c.piso = MEPiso_->text();
    c.depto = MEDpto_->text();
    c.barrio = TxtBarrio_->text();
    c.estacionPostal = txtcEstPostalR_->text();
    c.telefono = txtcTelR_->text();
    c.codigoLocalidad = padron::numeroDeCampo(MELoca_->text()).value_or(0);
    return c;
}

bool frmp110::ValidarTodo() {
    const auto falla = padron::ValidarTodo({TxtRazon_->text(), lblCalle_->text(), MELoca_->text(),
                                            selector_->campoCodigo(0)->text()});
    if (!falla) return true;
    mostrarMensaje(falla->texto, falla->icono, Botones::Aceptar, falla->titulo);
    QWidget* campo = nullptr;
    switch (falla->campo) {
    case padron::CampoValidado::Razon: campo = TxtRazon_; break;
    case padron::CampoValidado::Calle: campo = lblCalle_; break;
    case padron::CampoValidado::Localidad: campo = MELoca_; break;
    case padron::CampoValidado::PrimeraActividad: campo = selector_->campoCodigo(0); break;
    }
    if (falla->pestana == padron::Pestana::Domicilio) elegirPestana(kPestanaDomicilio);
    else if (falla->pestana == padron::Pestana::Actividades) elegirPestana(kPestanaActividades);
    SenalarError(campo);
    return false;
}

// Cada alícuota se controla al salir de su campo; si un clic en un botón se adelantó al aviso, la
// grabación no sigue con una alícuota fuera de 0..99,99.
bool frmp110::alicuotasEnOrden() {
    const int fila = selector_->primeraAlicuotaErronea();
    if (fila < 0) return true;
    elegirPestana(kPestanaActividades);
    selector_->senalarAlicuotaErronea(fila);
    return false;
}

void frmp110::agregar() {
    if (!ValidarTodo() || !alicuotasEnOrden()) return;
    if (!padron::grabarContribuyente(bd(), datosPantalla(), padron::actividadesAGrabar(selector_->filas()), periodos_, true))
        return;
    limpiar(false);
    habilitarBotones(false, false);
    CmdSalir_->setFocus();
}

void frmp110::modificar() {
    if (!ValidarTodo() || !alicuotasEnOrden()) return;
    if (!padron::grabarContribuyente(bd(), datosPantalla(), padron::actividadesAGrabar(selector_->filas()), periodos_, false))
        return;
    CmdSalir_->setFocus();
}

void frmp110::eliminar() {
    const QString nombre = TxtRazon_->text();
    if (mostrarMensaje(padron::preguntaEliminar(nombre), Icono::Pregunta, Botones::SiNo, QStringLiteral("Confirmación")) != Si)
        return;
    bool eliminado = false;
    {
        const CursorEspera espera;
        mensajeEstado(QStringLiteral("Eliminando registros de (%1)").arg(nombre));
        eliminado = padron::eliminarContribuyente(bd(), cuit_);
        mensajeEstado(QString());
    }
    if (!eliminado) return;
    limpiar(true);
    habilitarBotones(false, false);
    CmdSalir_->setFocus();
}

}  // namespace rvx
