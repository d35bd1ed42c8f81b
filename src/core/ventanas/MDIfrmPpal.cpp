/*
 * Builds the main MDI window: a tiled background area with a clickable web zone and an optional
 * right-click menu, the full menu bar, and a status bar with message, date and clock panels. Menu
 * items are wired at construction to commands registered earlier by menu name; an item with no
 * registered command stays visible but disabled. AjustarMenues later shows or hides menus and
 * items by the enabled modules. Each activation of the window reads and clears the in-process
 * transfer channel, and reopens the contributor register when one of the listed dialogs asked for
 * it. Compacting, repairing, help and the about box are handled here directly.
 */
#include "core/ventanas/MDIfrmPpal.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <map>

#include "core/configuracion.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mantenimiento.h"
#include "core/mensajes.h"
#include "core/traspaso.h"
#include "core/ventanas/ayuda.h"
#include "core/ventanas/frmSplash.h"
#include "core/ventanas/twips.h"
#include "core/ventanas/verificacionfondo.h"

namespace rvx {

namespace {

// Registry shared by every main window, keyed by menu object name.
std::map<QString, MDIfrmPpal::Comando>& comandos() {
    static std::map<QString, MDIfrmPpal::Comando> c;
    return c;
}

// Diálogos que, con "Ir a...", piden abrir el padrón de contribuyentes al volver a la principal.
const QStringList kPidenPadron{QStringLiteral("frmP410"), QStringLiteral("frmP430"), QStringLiteral("frmP320"), QStringLiteral("frmP330"),
                               QStringLiteral("frmP340"), QStringLiteral("frmP350"), QStringLiteral("frmP360"), QStringLiteral("frmP510"),
                               QStringLiteral("frmP520"), QStringLiteral("frmP440"), QStringLiteral("frmP370"), QStringLiteral("frmP530")};

}  // namespace

// A second registration under the same name replaces the first. armarMenues copies each command
// while the window is built, so a command registered later never reaches an existing menu item.
// Only the register request in event looks its command up at activation time.
void MDIfrmPpal::registrarComando(const QString& nombreMenu, Comando comando) { comandos()[nombreMenu] = std::move(comando); }

namespace {
// Holds at most one check; an empty function means there is no check.
std::function<bool(QWidget*)>& verificacionAlCargar() {
    static std::function<bool(QWidget*)> v;
    return v;
}
}  // namespace

void MDIfrmPpal::registrarVerificacionAlCargar(std::function<bool(QWidget*)> verificacion) {
    verificacionAlCargar() = std::move(verificacion);
}

// With no check registered, loading counts as passing; otherwise the check runs against this
// window.
bool MDIfrmPpal::verificarAlCargar() { return !verificacionAlCargar() || verificacionAlCargar()(this); }

// ------------------------------------------------------------------ AreaFondo

AreaFondo::AreaFondo(QWidget* padre, bool conMenuEmergente, QMenu* emergente)
    : QMdiArea(padre),
      fondo_(QStringLiteral(":/imagenes/fondo.png")),
      logoSuperior_(QStringLiteral(":/imagenes/logo-superior.png")),
      logoInferior_(QStringLiteral(":/imagenes/logo-inferior.png")),
      conMenuEmergente_(conMenuEmergente),
      emergente_(emergente) {
    setObjectName(QStringLiteral("areaFondo"));
    // Mouse tracking delivers moves with no button held, which viewportEvent needs to switch the
    // cursor over the web zone.
    viewport()->setMouseTracking(true);
}

bool AreaFondo::enZonaWeb(const QPoint& p) const {
    const int w = viewport()->width(), h = viewport()->height();
    // The zone is a band starting 185 pixels from the right edge, between 85 and 77 pixels above
    // the bottom. For example, an 800x600 viewport gives x from 615 and y from 515 to 523.
    return p.x() >= w - 185 && p.y() >= h - 85 && p.y() <= h - 77;
}

void AreaFondo::paintEvent(QPaintEvent* e) {
    Q_UNUSED(e);
    QPainter p(viewport());
    const int w = viewport()->width(), h = viewport()->height();
    // Tiling starts at the top-left. Because the bounds use <=, a partial tile covers the
    // remainder: a width of 250 with 100-pixel tiles draws columns 0 to 2. The isNull check also
    // keeps the divisions from using a zero width.
    if (!fondo_.isNull())
        for (int col = 0; col <= w / fondo_.width(); ++col)
            for (int fila = 0; fila <= h / fondo_.height(); ++fila) p.drawPixmap(col * fondo_.width(), fila * fondo_.height(), fondo_);
    // The logos are drawn after the tiles so they sit on top. The lower logo is anchored to the
    // bottom-right corner, 15 pixels in and 70 pixels up.
    p.drawPixmap(10, 10, logoSuperior_);
    p.drawPixmap(w - logoInferior_.width() - 15, h - logoInferior_.height() - 70, logoInferior_);
}

bool AreaFondo::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(e);
        viewport()->setCursor(enZonaWeb(m->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(e);
        // Returning true consumes the release, so the MDI area does not handle it as well.
        if (m->button() == Qt::LeftButton && enZonaWeb(m->position().toPoint())) {
            QDesktopServices::openUrl(QUrl(direccionWebPrograma()));
            return true;
        }
        // The right-button popup opens only when the window was started with /x and a menu was
        // passed in.
        if (m->button() == Qt::RightButton && conMenuEmergente_ && emergente_) {
            emergente_->popup(m->globalPosition().toPoint());
            return true;
        }
        break;
    }
    default: break;
    }
    return QMdiArea::viewportEvent(e);
}

// ------------------------------------------------------------------ MDIfrmPpal

MDIfrmPpal::MDIfrmPpal(const QStringList& opciones, QWidget* padre) : QMainWindow(padre), opciones_(opciones) {
    setObjectName(QStringLiteral("MDIfrmPpal"));
    setWindowTitle(kTituloAplicacion);
    setWindowIcon(QIcon(QStringLiteral(":/imagenes/icono.png")));
    // The popup menu is made before the area because AreaFondo keeps the pointer, and armarMenues
    // later adds its Salir item. The menu action also carries the name, so the findChild lookup in
    // accion can reach it.
    emergente_ = new QMenu(QStringLiteral("PopUp"), this);
    emergente_->setObjectName(QStringLiteral("mnuPopUp"));
    emergente_->menuAction()->setObjectName(QStringLiteral("mnuPopUp"));
    // /x is matched without regard to case among the start options.
    area_ = new AreaFondo(this, opciones_.contains(QStringLiteral("/x"), Qt::CaseInsensitive), emergente_);
    setCentralWidget(area_);
    armarMenues();
    armarBarraEstado();
    // The tray icon is optional; closeEvent checks icono_ before hiding it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icono_ = new QSystemTrayIcon(windowIcon(), this);
        icono_->setToolTip(QStringLiteral("%1 (%2.%3.%4)").arg(kTituloAplicacion).arg(RVX_VERSION_MAYOR).arg(RVX_VERSION_MENOR).arg(RVX_VERSION_REVISION));
        connect(icono_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r != QSystemTrayIcon::Trigger) return;
            // Only a plain click raises a window. If a modal dialog is open, that dialog is
            // brought forward instead of the main window it blocks.
            QWidget* activa = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
            activa->raise();
            activa->activateWindow();
        });
        icono_->show();
    }
    // Starts with an empty channel so that the first activation does not act on a leftover
    // request.
    limpiarTraspaso();
}

MDIfrmPpal::~MDIfrmPpal() = default;

void MDIfrmPpal::armarMenues() {
    QMenuBar* barra = menuBar();
    // Naming the menu action as well lets accion find whole submenus as QActions, so visible can
    // hide them.
    auto submenu = [](auto* padre, const char* nombre, const QString& titulo) {
        QMenu* m = padre->addMenu(titulo);
        m->setObjectName(QString::fromLatin1(nombre));
        m->menuAction()->setObjectName(QString::fromLatin1(nombre));
        return m;
    };
    // The command is found by object name once, while the menu is built.
    auto item = [this](QMenu* padre, const char* nombre, const QString& titulo, const QString& textoCarga = QString()) {
        QAction* a = padre->addAction(titulo);
        const QString n = QString::fromLatin1(nombre);
        a->setObjectName(n);
        const auto it = comandos().find(n);
        if (it != comandos().end()) {
            // The command is copied into the slot's lambda, so the slot keeps working even if the
            // registry entry is replaced later.
            Comando c = it->second;
            connect(a, &QAction::triggered, this, [this, c, textoCarga] {
                // Cada tarea pone su texto de carga mientras se abre su diálogo.
                if (!textoCarga.isEmpty()) Mensaje(textoCarga);
                c(*this);
                // The loading text is cleared as soon as the command returns.
                if (!textoCarga.isEmpty()) Mensaje(QString());
            });
        } else {
            // This keeps the item in the menu, so AjustarMenues can still show or hide it by name.
            a->setEnabled(false);  // sin tarea en esta versión: a la vista, pero no se puede elegir
        }
        return a;
    };
    // A separator gets a name only when AjustarMenues, which finds it by that name, has to hide
    // it.
    auto separador = [](QMenu* padre, const char* nombre = nullptr) {
        QAction* s = padre->addSeparator();
        if (nombre) s->setObjectName(QString::fromLatin1(nombre));
        return s;
    };

    QMenu* sistema = submenu(barra, "mnuSistema", QStringLiteral("&Sistema"));
    QMenu* contRes = submenu(sistema, "mnuContribuyentes", QStringLiteral("&Contribuyentes y/o Responsables"));
    item(contRes, "mnuContRes", QStringLiteral("&Actualización"), QStringLiteral("Cargando actualización de contribuyentes..."));
    item(contRes, "mnuForm2263", QStringLiteral("Formulario de &Inicio de Actividades"), QStringLiteral("Cargando Inicio de Actividades..."));
    item(contRes, "mnuForm2267", QStringLiteral("Formulario de &Baja/Alta de Actividades y/o Impuestos"),
         QStringLiteral("Cargando Alta/Baja de Actividades..."));
    item(contRes, "mnuForm2268", QStringLiteral("Formulario de &Cambios de Razón Social"), QStringLiteral("Cargando Cambios de razón social..."));
    item(contRes, "mnuForm2275", QStringLiteral("Formulario de Cese &Total de Actividades"),
         QStringLiteral("Cargando cese total de actividades..."));
    separador(sistema, "mnuSeparadorSistema0");
    item(sistema, "mnuActualizarDatosFijos", QStringLiteral("&Actualizar Datos Fijos"), QStringLiteral("Cargando actualización de datos fijos..."));
    item(sistema, "mnuParametros", QStringLiteral("&Parámetros"), QStringLiteral("Cargando parámetros..."));
    item(sistema, "mnuCalendarioFiscal", QStringLiteral("Calendario &Fiscal"), QStringLiteral("Cargando Calendario Fiscal..."));
    item(sistema, "mnuHabilitacionPagosACuenta", QStringLiteral("&Habilitación de Pagos a Cuenta"),
         QStringLiteral("Cargando Habilitación de Pagos a Cuenta..."));
    separador(sistema, "mnuSeparadorSistema1");
    QMenu* utilidades = submenu(sistema, "mnuUtilidades", QStringLiteral("&Utilidades"));
    // No loading text is given, so triggering this item leaves the status panel untouched.
    item(utilidades, "mnuUtilidadesImportar", QStringLiteral("Importar Retenciones y Percepciones"));
    separador(utilidades, "mnuSeparadorUtilidades");
    QMenu* base = submenu(utilidades, "mnuBaseDatos", QStringLiteral("Utilidades de la &Base de Datos"));
    // Compact and repair use this window's own slots, not the registry, so they are always
    // enabled.
    QAction* compactar = base->addAction(QStringLiteral("&Compactar..."));
    compactar->setObjectName(QStringLiteral("mnuCompactarBD"));
    connect(compactar, &QAction::triggered, this, &MDIfrmPpal::compactar);
    QAction* reparar = base->addAction(QStringLiteral("&Reparar..."));
    reparar->setObjectName(QStringLiteral("mnuRepararBD"));
    connect(reparar, &QAction::triggered, this, &MDIfrmPpal::reparar);
    item(sistema, "mnuCopiasSeguridad", QStringLiteral("Copias de Se&guridad..."), QStringLiteral("Cargando copias de seguridad..."));
    separador(sistema, "mnuSeparadorSistema2");
    QAction* salir = sistema->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("mnuSalir"));
    // close() goes through closeEvent, which shows the closing message and hides the tray icon.
    connect(salir, &QAction::triggered, this, &QWidget::close);

    QMenu* ddjj = submenu(barra, "mnuDeclaracionesJuradas", QStringLiteral("&Declaraciones Juradas"));
    item(ddjj, "mnuDDJJContribuyenteDirecto", QStringLiteral("DDJJ &Contribuyente Directo"), QStringLiteral("Cargando DDJJ de Contribuyente directo..."));
    item(ddjj, "mnuDDJJRetencion", QStringLiteral("DDJJ Agente de &Retención"), QStringLiteral("Cargando DDJJ retenciones..."));
    item(ddjj, "mnuDDJJPercepcion", QStringLiteral("DDJJ Agente de &Percepción"), QStringLiteral("Cargando DDJJ de percepciones..."));
    item(ddjj, "mnuDDJJSellos", QStringLiteral("DDJJ &Sellos"));

    QMenu* datos = submenu(barra, "mnuDatos", QStringLiteral("Da&tos"));
    item(datos, "mnuDatosCliProv", QStringLiteral("&Clientes/Proveedores"), QStringLiteral("Cargando Datos..."));
    separador(datos, "mnuSeparatorDatos0");
    item(datos, "mnuDatosRetenciones", QStringLiteral("&Retenciones"), QStringLiteral("Cargando Retenciones..."));
    item(datos, "mnuDatosPercepciones", QStringLiteral("P&ercepciones"), QStringLiteral("Cargando Percepciones..."));
    item(datos, "mnuDatosPagosACuenta", QStringLiteral("Pa&gos a Cuenta"), QStringLiteral("Cargando Pagos a cuenta..."));
    separador(datos, "mnuSeparatorDatos1");
    item(datos, "mnuDatosCierrePeriodos", QStringLiteral("Cierre de &Períodos"), QStringLiteral("Cargando Cierre de Períodos..."));
    separador(datos, "mnuSeparadorDatos3");
    item(datos, "mnuBoletaDePago", QStringLiteral("&Volante de Pago"));

    QMenu* impresiones = submenu(barra, "mnuImpresiones", QStringLiteral("&Impresiones"));
    item(impresiones, "mnuImpDDJJContribuyenteDirecto", QStringLiteral("&DDJJ Contribuyente Directo "),
         QStringLiteral("Cargando DDJJ de Contribuyente directo..."));
    item(impresiones, "mnuImpDDJJAgenteRetencion", QStringLiteral("DDJJ Agente &Retención"), QStringLiteral("Cargando DDJJ Agente de retención..."));
    item(impresiones, "mnuImpDDJJAgentePercepcion", QStringLiteral("DDJJ Agente &Percepción"),
         QStringLiteral("Cargando DDJJ agentes de percepción..."));
    item(impresiones, "mnuImpDDJJSellos", QStringLiteral("DDJJ &Sellos"));
    item(impresiones, "mnuVolanteDePago", QStringLiteral("&Volante de Pago"));
    separador(impresiones, "mnuSeparator1");
    item(impresiones, "mnuImpPagoIndividual", QStringLiteral("&Comprobante de Retenciones"), QStringLiteral("Cargando pago individual..."));
    item(impresiones, "mnuImpDetRetenciones", QStringLiteral("Detalle de Re&tenciones"), QStringLiteral("Cargando detalle de retenciones..."));
    item(impresiones, "mnuImpDetPercepciones", QStringLiteral("Detalle de Pe&rcepciones"), QStringLiteral("Cargando detalle de percepciones..."));
    item(impresiones, "mnuImpDetPagosACuenta", QStringLiteral("Detalle de Pa&gos a Cuenta"),
         QStringLiteral("Cargando detalle de pagos a cuenta..."));

    QMenu* generacion = submenu(barra, "mnuGeneracionDeDatos", QStringLiteral("&Generación de Datos"));
    item(generacion, "mnuGenRetenciones", QStringLiteral("Detalle de &Retenciones"), QStringLiteral("Cargando Generación de retenciones..."));
    item(generacion, "mnuGenPercepciones", QStringLiteral("Detalle de &Percepciones"), QStringLiteral("Cargando generación de percepciones..."));
    item(generacion, "mnuGenPagosACuenta", QStringLiteral("Detalle de pagos a &Cuenta"),
         QStringLiteral("Cargando generación de pagos a cuenta..."));

    QMenu* ayuda = submenu(barra, "mnuAyuda", QStringLiteral("&A&yuda"));
    QAction* contenido = ayuda->addAction(QStringLiteral("&Temas de Ayuda"));
    contenido->setObjectName(QStringLiteral("mnuContenido"));
    // F1 opens the help index from anywhere in the main window.
    contenido->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contenido, &QAction::triggered, this, &MDIfrmPpal::temasDeAyuda);
    separador(ayuda, "mnuSeparadorAyuda0");
    QAction* web = ayuda->addAction(QStringLiteral("RVX-Varno en la Web..."));
    web->setObjectName(QStringLiteral("mnuWeb"));
    connect(web, &QAction::triggered, this, [] {
        // Sin navegador que la abra, al menos se dice cuál es la dirección.
        if (!QDesktopServices::openUrl(QUrl(direccionWebOrganismo())))
            mostrarMensaje(QStringLiteral("No se pudo abrir un navegador para mostrar %1.").arg(direccionWebOrganismo()), Icono::Exclamacion,
                           Botones::Aceptar, kTituloAplicacion);
    });
    separador(ayuda, "mnuSeparadorAyuda1");
    QAction* acerca = ayuda->addAction(QStringLiteral("&Acerca de..."));
    acerca->setObjectName(QStringLiteral("mnuAcercaDe"));
    connect(acerca, &QAction::triggered, this, &MDIfrmPpal::acercaDe);

    QAction* popupSalir = emergente_->addAction(QStringLiteral("Salir"));
    popupSalir->setObjectName(QStringLiteral("mnuPopupSalir"));
    // The popup Salir item closes the window the same way as the menu bar Salir item.
    connect(popupSalir, &QAction::triggered, this, &QWidget::close);
}

void MDIfrmPpal::armarBarraEstado() {
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("sbrPpal"));
    barra->setSizeGripEnabled(false);
    // The message panel is the stretching widget; date and time are permanent widgets with fixed
    // widths, placed on the right.
    panelMensaje_ = new QLabel(this);
    panelMensaje_->setObjectName(QStringLiteral("Msg"));
    panelMensaje_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The date is written as day/month/year in the Spanish locale, the same format the timer uses
    // below.
    panelFecha_ = new QLabel(QLocale(QLocale::Spanish).toString(QDate::currentDate(), QStringLiteral("dd/MM/yyyy")), this);
    panelFecha_->setObjectName(QStringLiteral("Fecha"));
    panelFecha_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelFecha_->setAlignment(Qt::AlignCenter);
    panelFecha_->setFixedWidth(90);
    panelHora_ = new QLabel(this);
    panelHora_->setObjectName(QStringLiteral("Hora"));
    panelHora_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelHora_->setAlignment(Qt::AlignCenter);
    panelHora_->setFixedWidth(70);
    barra->addWidget(panelMensaje_);
    barra->addPermanentWidget(panelFecha_);
    barra->addPermanentWidget(panelHora_);
    // The timer fires every second but shows only hours and minutes, so the clock changes within a
    // second of the minute turning. The date is refreshed too, so it rolls over at midnight.
    auto* reloj = new QTimer(this);
    auto actualizar = [this] {
        panelHora_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
        panelFecha_->setText(QLocale(QLocale::Spanish).toString(QDate::currentDate(), QStringLiteral("dd/MM/yyyy")));
    };
    connect(reloj, &QTimer::timeout, this, actualizar);
    // Runs once right away so the panels are filled before the first tick.
    actualizar();
    reloj->start(1000);
}

void MDIfrmPpal::ajustarPanelMensaje() {
    // The message panel takes the width left after the date and time panels and a Pixeles(200)
    // margin. For example, a 1024-wide window with 90 and 70 panels leaves 864 minus that margin.
    // A result of zero or less keeps the previous width.
    const int ancho = width() - panelFecha_->width() - panelHora_->width() - Pixeles(200);
    if (ancho > 0) panelMensaje_->setFixedWidth(ancho);
}

void MDIfrmPpal::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    ajustarPanelMensaje();
}

void MDIfrmPpal::Mensaje(const QString& texto) {
    panelMensaje_->setText(texto);
    // repaint draws at once rather than waiting for the event loop, so the text shows even while a
    // long command keeps the loop busy.
    panelMensaje_->repaint();
}

QString MDIfrmPpal::mensajeActual() const { return panelMensaje_->text(); }

// Searches all children of the window by object name and returns null when nothing matches.
QAction* MDIfrmPpal::accion(const char* nombre) const { return findChild<QAction*>(QString::fromLatin1(nombre)); }

void MDIfrmPpal::visible(const char* nombre, bool v) {
    // Unknown names are ignored silently.
    if (QAction* a = accion(nombre)) a->setVisible(v);
}

void MDIfrmPpal::AjustarMenues(const Modulos& m) {
    // Example: with only retYPer enabled, Declaraciones shows just its retention and perception
    // items, and Datos hides its three separators, which need boleta together with another module.
    const bool B = m.boleta, R = m.retYPer, P = m.pagCta, S = m.sellos, alguno = m.alguno();
    visible("mnuContRes", alguno);
    visible("mnuActualizarDatosFijos", alguno);
    visible("mnuCalendarioFiscal", alguno);
    visible("mnuUtilidades", alguno);

    // Un encabezado oculto deja sus ítems como estaban.
    visible("mnuDeclaracionesJuradas", B || R || S);
    // Items are adjusted only when their header is shown; while the header is hidden they keep
    // their previous state.
    if (B || R || S) {
        visible("mnuDDJJContribuyenteDirecto", B);
        visible("mnuDDJJRetencion", R);
        visible("mnuDDJJPercepcion", R);
        visible("mnuDDJJSellos", S);
    }
    visible("mnuDatos", B || R || P);
    if (B || R || P) {
        visible("mnuDatosCliProv", R);
        visible("mnuDatosRetenciones", R);
        visible("mnuDatosPercepciones", R);
        visible("mnuDatosPagosACuenta", P);
        visible("mnuDatosCierrePeriodos", R || P);
        visible("mnuBoletaDePago", B);
        const bool separadores = B && (R || P);
        visible("mnuSeparatorDatos0", separadores);
        visible("mnuSeparatorDatos1", separadores);
        visible("mnuSeparadorDatos3", separadores);
    }
    visible("mnuImpresiones", alguno);
    if (alguno) {
        visible("mnuImpDDJJContribuyenteDirecto", B);
        visible("mnuImpDDJJAgenteRetencion", R);
        visible("mnuImpDDJJAgentePercepcion", R);
        visible("mnuImpDDJJSellos", S);
        visible("mnuVolanteDePago", B);
        visible("mnuSeparator1", R);
        visible("mnuImpDetRetenciones", R);
        visible("mnuImpDetPercepciones", R);
        // These two print items stay hidden whenever the Impresiones header shows, whatever the
        // modules are.
        visible("mnuImpPagoIndividual", false);
        visible("mnuImpDetPagosACuenta", false);
    }
    visible("mnuGeneracionDeDatos", R);
    if (R) {
        visible("mnuGenRetenciones", R);
        visible("mnuGenPercepciones", R);
        visible("mnuGenPagosACuenta", false);
    }
    visible("mnuPopUp", false);
}

void MDIfrmPpal::mostrar() {
    // /n opens a 640x480 window centred on the available screen area. Otherwise the window takes
    // the whole available area and is maximized.
    if (opciones_.contains(QStringLiteral("/n"), Qt::CaseInsensitive)) {
        resize(640, 480);
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
        show();
    } else {
        // Sin administrador de ventanas el pedido de maximizar no llega a nadie: se da el tamaño igual.
        if (QScreen* s = screen()) setGeometry(s->availableGeometry());
        showMaximized();
    }
    // The background check starts only after the window is on screen.
    verificarEnSegundoPlano(*this);
}

bool MDIfrmPpal::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // On activation cartel_ is closed, and the pointer is cleared so it is not closed twice.
        if (cartel_) {
            cartel_->close();
            cartel_ = nullptr;
        }
        // The channel is read and cleared together on every activation, so a request is acted on
        // only once. Only the dialog names in kPidenPadron open the register.
        const QString pedido = leerTraspaso();
        limpiarTraspaso();
        if (kPidenPadron.contains(pedido)) {
            const auto it = comandos().find(QStringLiteral("mnuContRes"));
            if (it != comandos().end()) {
                Comando c = it->second;
                // A zero timer defers the command until the activation event has been handled,
                // rather than running it inside the event.
                QTimer::singleShot(0, this, [this, c] { c(*this); });
            }
        }
    }
    return QMainWindow::event(e);
}

void MDIfrmPpal::closeEvent(QCloseEvent* e) {
    // The message shows while closing, and the tray entry is hidden so it does not stay behind
    // after the window goes.
    Mensaje(QStringLiteral("Cerrando..."));
    if (icono_) icono_->hide();
    QMainWindow::closeEvent(e);
}

void MDIfrmPpal::compactar() {
    if (mostrarMensaje(QStringLiteral("¿Desea Compactar la base de datos?"), Icono::Pregunta, Botones::SiNo, kTituloAplicacion, 16) != Si)
        return;
    Mensaje(QStringLiteral("Compactando..."));
    cursorEspera();
    // bien stays false if an exception is thrown, so no success box follows the error.
    bool bien = false;
    try {
        bien = CompactarBase();  // informa ella misma sus errores y los de volver a abrir la base
    } catch (const std::exception& ex) {
        // Nada se escapa del menú: un error que no esperaba se muestra y el programa sigue.
        cursorNormal();
        mostrarMensaje(QStringLiteral("No se pudo compactar la Base de Datos.\n%1").arg(QString::fromLocal8Bit(ex.what())), Icono::Critico,
                       Botones::Aceptar, kTituloAplicacion);
    }
    Mensaje(QString());
    if (bien) mostrarMensaje(QStringLiteral("Bases de Datos Compactada"), Icono::Informacion, Botones::Aceptar, kTituloAplicacion);
    cursorNormal();
}

void MDIfrmPpal::reparar() {
    if (mostrarMensaje(QStringLiteral("¿Desea reparar la base de datos?"), Icono::Pregunta, Botones::SiNo, kTituloAplicacion, 16) != Si)
        return;
    Mensaje(QStringLiteral("Reparando..."));
    cursorEspera();
    const bool bien = RepararBase();
    cursorNormal();
    if (!bien) {
        // Se intenta dejar la base abierta otra vez; si sigue inservible, el error ya se mostró.
        try {
            // Only ErrorBD from reopening the base is swallowed; other exceptions pass through.
            abrirBaseDatos(false);
        } catch (const ErrorBD&) {
        }
    }
    Mensaje(QString());
    if (bien) mostrarMensaje(QStringLiteral("Base de datos reparada"), Icono::Informacion, Botones::Aceptar, kTituloAplicacion);
}

void MDIfrmPpal::acercaDe() {
    // Any frmSplash already open among the top-level windows is closed first, so only one shows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmSplash*>(w)) w->close();
    // Built on the stack and centred on the main window; exec blocks until it is closed.
    frmSplash acerca(this);
    acerca.setModal(true);
    acerca.move(geometry().center() - acerca.rect().center());
    acerca.exec();
}

void MDIfrmPpal::temasDeAyuda() {
    // A false result from mostrarIndiceAyuda leads to the message box.
    if (!mostrarIndiceAyuda()) mostrarMensaje(QStringLiteral("Imposible mostrar los contenidos de la Ayuda"));
}

}  // namespace rvx
