#pragma once
// Importación de los archivos de retenciones ("Ret*") y percepciones ("Per*") que los agentes arman
// con otros sistemas: cada línea se controla contra la base, las buenas se escriben en 8264Reten u
// 8264Percep dentro de la transacción del archivo, la numeración de los certificados se controla
// contra UltRet, y solo un archivo limpio queda confirmado entero; la tabla de trabajo (8264Reten1 u
// 8264Percep1) muestra después lo que entró con él. Todo queda anotado en "Resultados.log".
// Sin widgets: la ventana principal y la orden "importar" eligen los archivos y muestran el registro.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFile;

namespace rvx {
class BaseDatos;
}

namespace rvx::intercambio {

extern const QString kTituloImportacionAgentes;   // "Importación de Retenciones y Percepciones"
extern const QString kFiltroImportacionAgentes;   // "Retenciones (Ret*.txt)|Ret*.txt|..."
constexpr int kTemaImportacionAgentes = 42;

// Códigos de rechazo de una línea (0: la línea es buena).
namespace errlinea {
constexpr int CuitAgente = 1;
constexpr int AgenteNoRegistrado = 2;
constexpr int Comprobante = 3;  // sin texto
constexpr int CuitCliente = 4;
constexpr int RazonSocial = 5;
constexpr int Domicilio = 6;
constexpr int FechaPosterior = 7;
constexpr int Concepto = 8;
constexpr int Autorretencion = 9;
constexpr int TipoComprobante = 10;
constexpr int Autopercepcion = 11;
constexpr int Documento = 12;
constexpr int FechaInvalida = 13;
constexpr int Longitud = 14;
constexpr int Montos = 15;
constexpr int Alicuota = 16;
constexpr int Correlativo = 17;
constexpr int CorrelativoInicial = 18;
constexpr int Producto = 19;
constexpr int ImportePorTonelada = 20;
constexpr int Desconocido = 21;
}  // namespace errlinea

// El texto de un código de rechazo, tal como va al registro (vacío para el 3).
QString TextoErrorLinea(int codigo);

enum class TipoArchivo { Ninguno, Retenciones, Percepciones };
// Por las tres primeras letras del nombre del archivo (no de su carpeta), sin distinguir mayúsculas.
TipoArchivo TipoDeArchivo(const QString& ruta);

// Lo que pasó con un archivo elegido.
struct ResultadoArchivo {
    QString ruta;  // tal como se pidió
    TipoArchivo tipo = TipoArchivo::Ninguno;
    int rechazadas = 0;      // líneas con un código de rechazo
    int importadas = 0;      // filas agregadas a 8264Reten u 8264Percep
    bool numeracionCorrecta = true;  // solo retenciones
    bool errorLectura = false;
    bool insertado = false;  // el alta final se confirmó (un archivo de percepciones vacío entra sin filas)
    bool importado() const { return insertado; }
};

struct ResultadoImportacionAgentes {
    QList<ResultadoArchivo> archivos;
    QString registro;  // ruta de "Resultados.log"; vacía si no se escribió (ningún archivo Ret ni Per)
    bool todosImportados() const;
};

// Aviso de progreso: "Importando " + nombre + "...".
using AvisoImportacion = std::function<void(const QString& texto)>;

// Importa los archivos en orden sobre la base ya abierta y escribe el registro entero en
// carpetaRegistro. Cada archivo Ret o Per va en su propia transacción: entra entero o no entra nada.
// Las fallas de lectura y de la inserción final se muestran con el servicio de mensajes y dejan el
// archivo sin importar; una falla de la base fuera de eso lanza ErrorBD, una del registro ErrorDisco.
ResultadoImportacionAgentes ImportarArchivosAgentes(BaseDatos& bd, const QStringList& rutas,
                                                    const QString& carpetaRegistro, const AvisoImportacion& aviso = {});

// Lo mismo sobre la base de trabajo del programa, reabierta en exclusiva mientras dura para que nadie
// más la toque, y compartida otra vez al terminar por cualquier camino. Cualquier error se muestra
// ("número descripción", título "CargarArchivos") y devuelve nullopt.
std::optional<ResultadoImportacionAgentes> CargarArchivos(const QStringList& rutas, const QString& carpetaRegistro,
                                                          const AvisoImportacion& aviso = {});

// ---- Piezas sueltas, para las pruebas y la medición ----

// Lee un archivo de texto renglón por renglón sin cargarlo entero: CR LF, CR o LF terminan un
// renglón; un último renglón sin fin de línea cuenta, uno vacío después del último fin no. De cada
// renglón guarda los primeros bytes (los que pueden importar) y cuenta el largo entero.
class LectorLineas {
public:
    static constexpr qsizetype kGuardados = 160;
    explicit LectorLineas(QFile& archivo) : archivo_(archivo) {}
    // false al terminar; lanza ErrorDisco si la lectura falla.
    bool siguiente();
    const QByteArray& linea() const { return linea_; }  // a lo sumo kGuardados bytes
    qint64 largo() const { return largo_; }

private:
    bool llenar();
    QFile& archivo_;
    QByteArray buffer_;
    qsizetype posicion_ = 0;
    bool crPendiente_ = false;
    QByteArray linea_;
    qint64 largo_ = 0;
};

}  // namespace rvx::intercambio
