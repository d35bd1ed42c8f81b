#pragma once
// Los datos fijos del organismo (localidades, calles, actividades, calendario fiscal, preferencias,
// conceptos, categorías, impuestos, productos) llegan en un archivo "TRANSF.MDB": una base de este
// motor, sin clave, con las tablas de trabajo del mismo nombre y sus campos en el mismo orden. La
// actualización reemplaza el contenido de cada tabla por el de la transferencia; la exportación arma
// ese archivo desde una base (así lo produce el organismo, y las pruebas).
#include <QList>
#include <QString>
#include <functional>

namespace rvx {
class BaseDatos;
}

namespace rvx::intercambio {

extern const QString kArchivoTransferencia;  // "TRANSF.MDB"

// Una tabla de datos fijos: su nombre en la transferencia, en la base de trabajo y su paso (1 a 10)
// en la barra de progreso.
struct TablaFija {
    QString transferencia;
    QString trabajo;
    int paso = 0;
};
// Las diez, en el orden en que se reemplazan. La de impuestos se llama "Impuestos" en la
// transferencia y "Impuesto" en la base de trabajo (la leen los formularios de inscripción).
const QList<TablaFija>& TablasFijas();

// La ruta del archivo de transferencia de la carpeta ("TRANSF.MDB" o con otras mayúsculas); vacía si
// no está.
QString BuscarTransferencia(const QString& carpeta);

// El archivo de transferencia abierto junto a la base de trabajo (adjunto) mientras vive. Lanza
// ErrorBD si no es una base sin clave de este motor.
class Transferencia {
public:
    Transferencia(BaseDatos& bd, const QString& archivo);
    ~Transferencia();
    Transferencia(const Transferencia&) = delete;
    Transferencia& operator=(const Transferencia&) = delete;

    // El nombre de la tabla en la transferencia (sin distinguir mayúsculas); vacío si no la tiene.
    QString tabla(const QString& nombre) const;

    // Reemplaza las filas de la tabla de trabajo por las de la transferencia, campo por campo según
    // su posición, dentro de una transacción: si algo falla, la tabla queda como estaba. Devuelve la
    // cantidad de filas copiadas.
    int reemplazar(const TablaFija& t);

private:
    BaseDatos& bd_;
};

// Lo que se hizo con cada tabla de la lista.
struct ResultadoTabla {
    TablaFija tabla;
    bool presente = false;    // la transferencia la tiene
    bool reemplazada = false;
    int filas = 0;
};

// La actualización entera: cada tabla presente se reemplaza por medio de "correr" (quien decide qué
// hacer con una falla: reintentar, seguir con la próxima tabla); "progreso" recibe el paso de cada
// tabla procesada. Todo se confirma junto al final. Lanza ErrorBD si la transferencia no se puede
// abrir o lo hecho no se puede confirmar (entonces no cambió nada).
using CorredorTabla = std::function<bool(const TablaFija& tabla, const std::function<void()>& reemplazar)>;
QList<ResultadoTabla> ActualizarDatosFijos(BaseDatos& bd, const QString& archivo, const CorredorTabla& correr,
                                           const std::function<void(int paso)>& progreso = {});

// Escribe carpeta/TRANSF.MDB con las diez tablas de la base (nombres de la transferencia, mismos
// campos en el mismo orden), entero o nada. Un TRANSF.MDB existente se reemplaza solo si se pide;
// si no, ErrorDisco 58 ("El archivo ya existe"). Devuelve la ruta escrita.
QString ExportarDatosFijos(BaseDatos& bd, const QString& carpeta, bool reemplazar);

}  // namespace rvx::intercambio
