#pragma once
// Ayuda del programa: una página HTML por número de tema en la carpeta help/ de la aplicación
// (tema-N.html), mostradas en una sola ventana de ayuda que no bloquea al diálogo que la pidió.
// El índice (help/indice.html) lista al mostrarse las páginas de temas que haya en la carpeta.
#include <QList>
#include <QString>

class QWidget;

namespace rvx {

// Propiedad dinámica de un diálogo con su número de tema.
extern const char* const kPropiedadTemaAyuda;  // "temaAyuda"

QString carpetaAyuda();        // rutaAplicacion() + "/help"
QString paginaTema(int tema);  // carpetaAyuda() + "/tema-N.html"

struct TemaAyuda {
    int numero = 0;
    QString titulo;  // el <title> de la página, tal como está escrito (HTML)
    QString archivo;
};
// Las páginas tema-N.html de la carpeta, por número.
QList<TemaAyuda> temasAyuda(const QString& carpeta);
// El índice de la carpeta con la lista de temas en lugar de la marca "<!-- temas -->".
QString htmlIndiceAyuda(const QString& carpeta);

// Muestra la página del tema (si falta, el índice). false si no hay nada que mostrar.
bool mostrarAyuda(int tema);
// Muestra el índice; false cuando no está la carpeta de ayuda, y quien llama avisa
// "Imposible mostrar los contenidos de la Ayuda".
bool mostrarIndiceAyuda();

// F1 en el diálogo abre su tema; con conBoton también su botón "cmdAyuda", si lo tiene. Se puede
// llamar otra vez para cambiar el tema: vale el último.
void asignarTemaAyuda(QWidget* dialogo, int tema, bool conBoton = false);
// El tema asignado a la ventana del widget (0 si ninguno).
int temaAyuda(const QWidget* widget);
// Abre el tema de la ventana del widget, como F1; avisa si no hay ayuda.
void abrirAyudaDe(const QWidget* widget);

// La ventana de ayuda si ya se abrió (nullptr si no); para quien necesite cerrarla o mirarla.
QWidget* ventanaAyuda();

}  // namespace rvx
