#pragma once
// Lo que comparten las ventanas de los formularios de inscripción: el contribuyente de arriba
// ("Contribuyente:", mskCuit, el "..." cmdSeleccionar y lblContribuyente), el selector de
// contribuyentes directos, los atajos con Ctrl que valen en cualquier control y la salida de la vista
// previa.
#include "common/ventanas/dialogo.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace rvx {

class FormularioInscripcion : public Dialogo {
    Q_OBJECT
protected:
    FormularioInscripcion(const QString& nombre, const QString& titulo, int temaAyuda, QWidget* padre);

    // Arma los tres controles del contribuyente en "padre" y los devuelve en una fila. Cambiar el
    // C.U.I.T. con un contribuyente a la vista limpia la pantalla (menos el C.U.I.T.).
    QHBoxLayout* armarContribuyente(QWidget* padre);
    // Lo mismo en su propio marco fraContribuyente.
    QWidget* armarMarcoContribuyente();
    // Las órdenes de abajo con sus textos: grabar, imprimir (deshabilitada hasta que se grabe), ayuda y
    // salir ("salir" es el nombre del botón).
    QHBoxLayout* armarOrdenes(const QString& actualizar, const QString& imprimir, const char* salir);
    // Las pestañas TabStrip, una página fraDatos(i) por contenido, y los botones "< A&nterior" y
    // "Si&guiente >" que las recorren (se agregan al final de "ordenes"). Sólo la página elegida queda
    // habilitada.
    QTabWidget* armarPestanas(const QList<QPair<QString, QWidget*>>& paginas, QHBoxLayout* ordenes);
    void elegirPestana(int indice);
    // Con todo armado: los controles pasan sus teclas por la ventana y la principal borra su texto de carga.
    void terminarArmado();
    // Abre el selector de contribuyentes directos y deja lo elegido en el C.U.I.T. y el nombre (sin
    // que cuente como un cambio del C.U.I.T.).
    void elegirContribuyente();
    // La vista previa se cerró: sin administrador de ventanas nadie le devuelve la actividad.
    void volverDeLaVistaPrevia();

    virtual void actualizar() = 0;
    virtual void imprimir() = 0;
    virtual void limpiar(bool cuitTambien) = 0;
    // Ctrl + tecla en cualquier control; true si la ventana la atendió.
    virtual bool atajo(int tecla) = 0;
    // Ctrl+C o clic en "...".
    virtual void selectorContribuyentes() = 0;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QLineEdit* mskCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QTabWidget* TabStrip_ = nullptr;
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    bool limpiando_ = false;  // mientras el programa escribe, los avisos de cambio no cuentan
};

}  // namespace rvx
