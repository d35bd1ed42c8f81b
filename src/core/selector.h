#pragma once
// Servicio único para elegir archivos y carpetas. Las ventanas muestran el selector de archivos,
// los comandos sin ventana no pueden preguntar (devuelven vacío, como si el usuario cancelara),
// y las pruebas encolan lo que "elige" el usuario y leen qué se le pidió.
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

namespace rvx {

enum class TipoSeleccion { AbrirArchivo, AbrirArchivos, GuardarArchivo, Carpeta };

struct PedidoSeleccion {
    TipoSeleccion tipo = TipoSeleccion::AbrirArchivo;
    QString titulo;
    // Pares "Descripción|patrones|Descripción|patrones..." (patrones separados por ";"), como los
    // escriben los diálogos, o la forma de Qt "Descripción (patrones);;...". Sin uso al elegir carpeta.
    QString filtro;
    QString inicio;     // carpeta inicial; al guardar puede traer también el nombre propuesto
    int temaAyuda = 0;  // con tema, el selector tiene botón "Ayuda" y F1
};

class ServicioSelector {
public:
    virtual ~ServicioSelector() = default;
    // Las rutas elegidas (una salvo en AbrirArchivos); vacío si el usuario canceló.
    virtual QStringList elegir(const PedidoSeleccion& pedido) = 0;
};

// Sin ventanas nadie puede elegir: siempre vacío.
class SelectorSinVentanas : public ServicioSelector {
public:
    QStringList elegir(const PedidoSeleccion&) override { return {}; }
};

// Para pruebas: se instala al crearse y deja el anterior al destruirse. Devuelve las elecciones
// encoladas en orden (un texto o una lista vacía es "el usuario canceló"; sin elecciones encoladas
// también cancela) y guarda cada pedido.
class GrabadorSelector : public ServicioSelector {
public:
    GrabadorSelector();
    ~GrabadorSelector() override;
    GrabadorSelector(const GrabadorSelector&) = delete;
    GrabadorSelector& operator=(const GrabadorSelector&) = delete;
    void elegirLuego(const QString& ruta) { elegirLuego(ruta.isEmpty() ? QStringList() : QStringList{ruta}); }
    void elegirLuego(const QStringList& rutas) { elecciones_.push_back(rutas); }
    QStringList elegir(const PedidoSeleccion& pedido) override;
    QList<PedidoSeleccion> pedidos;
    QStringList titulos() const;

private:
    std::deque<QStringList> elecciones_;
    ServicioSelector* anterior_;
};

ServicioSelector* servicioSelector();
void setServicioSelector(ServicioSelector* s);  // nullptr vuelve al selector sin ventanas

// Cada una devuelve vacío si el usuario canceló.
QString elegirArchivoAbrir(const QString& titulo, const QString& filtro, const QString& inicio = QString(),
                           int temaAyuda = 0);
QStringList elegirArchivosAbrir(const QString& titulo, const QString& filtro, const QString& inicio = QString(),
                                int temaAyuda = 0);
QString elegirArchivoGuardar(const QString& titulo, const QString& filtro, const QString& inicio = QString(),
                             int temaAyuda = 0);
QString elegirCarpeta(const QString& titulo, const QString& inicio = QString(), int temaAyuda = 0);

// Los filtros de un pedido en la forma de Qt, "Descripción (patrones)" cada uno. Los pares
// "Descripción|patrones" quedan como "Descripción (p1 p2)" y piden ocultar los patrones, para que
// se vea la descripción tal como la escribió el diálogo.
struct FiltrosSelector {
    QStringList filtros;
    bool ocultarPatrones = false;
};
FiltrosSelector filtrosSelector(const QString& filtro);

// Raíces de los medios extraíbles montados (memorias USB, disquetes, discos externos), los que
// reemplazan a las disqueteras A: y B: como destino de los archivos que se entregan al organismo.
QStringList mediosExtraibles();

}  // namespace rvx
