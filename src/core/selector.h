#pragma once
// Servicio único para elegir archivos y carpetas. Las ventanas muestran el selector de archivos,
// los comandos sin ventana no pueden preguntar (devuelven vacío, como si el usuario cancelara),
// y las pruebas encolan las rutas que "elige" el usuario y leen qué se le pidió.
#include <QList>
#include <QString>
#include <deque>

namespace rvx {

enum class TipoSeleccion { AbrirArchivo, GuardarArchivo, Carpeta };

struct PedidoSeleccion {
    TipoSeleccion tipo = TipoSeleccion::AbrirArchivo;
    QString titulo;
    QString filtro;  // "Textos (*.txt);;Todos (*)"; sin uso al elegir carpeta
    QString inicio;  // carpeta inicial; al guardar puede traer también el nombre propuesto
};

class ServicioSelector {
public:
    virtual ~ServicioSelector() = default;
    // La ruta elegida, o vacío si el usuario canceló.
    virtual QString elegir(const PedidoSeleccion& pedido) = 0;
};

// Sin ventanas nadie puede elegir: siempre vacío.
class SelectorSinVentanas : public ServicioSelector {
public:
    QString elegir(const PedidoSeleccion&) override { return {}; }
};

// Para pruebas: se instala al crearse y deja el anterior al destruirse. Devuelve las rutas encoladas
// en orden (un texto vacío es "el usuario canceló"; sin rutas encoladas también cancela) y guarda
// cada pedido.
class GrabadorSelector : public ServicioSelector {
public:
    GrabadorSelector();
    ~GrabadorSelector() override;
    GrabadorSelector(const GrabadorSelector&) = delete;
    GrabadorSelector& operator=(const GrabadorSelector&) = delete;
    void elegirLuego(const QString& ruta) { rutas_.push_back(ruta); }
    QString elegir(const PedidoSeleccion& pedido) override;
    QList<PedidoSeleccion> pedidos;
    QStringList titulos() const;

private:
    std::deque<QString> rutas_;
    ServicioSelector* anterior_;
};

ServicioSelector* servicioSelector();
void setServicioSelector(ServicioSelector* s);  // nullptr vuelve al selector sin ventanas

QString elegirArchivoAbrir(const QString& titulo, const QString& filtro, const QString& inicio = QString());
QString elegirArchivoGuardar(const QString& titulo, const QString& filtro, const QString& inicio = QString());
QString elegirCarpeta(const QString& titulo, const QString& inicio = QString());

// Raíces de los medios extraíbles montados (memorias USB, disquetes, discos externos), los que
// reemplazan a las disqueteras A: y B: como destino de los archivos que se entregan al organismo.
QStringList mediosExtraibles();

}  // namespace rvx
