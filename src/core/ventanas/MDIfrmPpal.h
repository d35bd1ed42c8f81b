#pragma once
// Ventana principal: marco con menús, barra de estado, fondo pintado e ícono en el área de notificación.
#include <QMainWindow>
#include <QMdiArea>
#include <functional>

#include "core/arranque.h"

class QLabel;
class QMenu;
class QSystemTrayIcon;

namespace rvx {

class MDIfrmPpal;

// Área del marco: pinta el fondo en mosaico y los dos logotipos, y tiene la zona web del logotipo inferior.
class AreaFondo : public QMdiArea {
    Q_OBJECT
public:
    explicit AreaFondo(QWidget* padre, bool conMenuEmergente, QMenu* emergente);
    bool enZonaWeb(const QPoint& p) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    QPixmap fondo_, logoSuperior_, logoInferior_;
    bool conMenuEmergente_;
    QMenu* emergente_;
};

class MDIfrmPpal : public QMainWindow {
    Q_OBJECT
public:
    using Comando = std::function<void(MDIfrmPpal&)>;
    // Cada tarea registra el comando de su menú; un menú sin comando registrado queda deshabilitado.
    static void registrarComando(const QString& nombreMenu, Comando comando);
    // Verificación que corre al cargar la ventana (la configuración regional); false = terminar.
    static void registrarVerificacionAlCargar(std::function<bool(QWidget*)> verificacion);
    bool verificarAlCargar();

    // opciones: "/n" (640 × 480) y "/x" (menú emergente con el botón derecho).
    explicit MDIfrmPpal(const QStringList& opciones = {}, QWidget* padre = nullptr);
    ~MDIfrmPpal() override;

    void Mensaje(const QString& texto);
    QString mensajeActual() const;
    void AjustarMenues(const Modulos& m);
    // Aplica el tamaño pedido ("/n" o maximizada) y muestra la ventana.
    void mostrar();
    // Ventana de presentación que la activación de la principal debe cerrar si sigue abierta.
    void setCartelAbierto(QWidget* cartel) { cartel_ = cartel; }

    // Comandos propios de la ventana principal.
    void compactar();
    void reparar();
    void acercaDe();
    void temasDeAyuda();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void armarMenues();
    void armarBarraEstado();
    QAction* accion(const char* nombre) const;
    void visible(const char* nombre, bool v);
    void ajustarPanelMensaje();

    QStringList opciones_;
    AreaFondo* area_;
    QLabel* panelMensaje_;
    QLabel* panelFecha_;
    QLabel* panelHora_;
    QMenu* emergente_;
    QSystemTrayIcon* icono_ = nullptr;
    QWidget* cartel_ = nullptr;
};

}  // namespace rvx
