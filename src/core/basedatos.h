#pragma once
// Conexión a un archivo de base de datos cifrado. Toda lectura y escritura de la aplicación pasa por aquí.
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/errorbd.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rvx {

class RowSet;

enum class TipoRowSet { Tabla, Dynaset, Snapshot, SoloAdelante };

// Una sentencia preparada; se finaliza al destruirse.
class Sentencia {
public:
    Sentencia(sqlite3* db, const QString& sql, const QString& archivo);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    void enlazar(int indice, const QVariant& valor);
    void enlazar(const QVariantList& valores, int desde = 1);
    bool paso(bool escritura = false);  // true mientras haya fila
    int columnas() const;
    QString nombreColumna(int i) const;
    QString tablaColumna(int i) const;
    QString origenColumna(int i) const;
    QVariant valor(int i) const;
    QVariantList fila() const;
    sqlite3_stmt* manejador() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString archivo_;
};

class BaseDatos : public std::enable_shared_from_this<BaseDatos> {
public:
    // conexion: texto ";PWD=clave" (la clave vacía abre un archivo sin cifrar).
    static std::shared_ptr<BaseDatos> abrir(const QString& archivo, bool exclusiva, const QString& conexion);
    // Crea un archivo nuevo (falla si ya existe).
    static std::shared_ptr<BaseDatos> crear(const QString& archivo, const QString& conexion);
    // Abre el archivo en exclusiva con la clave vieja y le pone la nueva; false ante cualquier error.
    static bool cambiarClaveBase(const QString& archivo, const QString& vieja, const QString& nueva);
    static QString claveDeConexion(const QString& conexion);
    // El único modo de escribir un valor dentro del texto de una sentencia (vistas que guardan valores).
    static QString literal(const QVariant& valor);
    // Nombre entre corchetes, con los corchetes internos duplicados.
    static QString nombre(const QString& identificador);

    ~BaseDatos();
    BaseDatos(const BaseDatos&) = delete;
    BaseDatos& operator=(const BaseDatos&) = delete;

    void cerrar();
    bool abierta() const { return db_ != nullptr; }
    bool exclusiva() const { return exclusiva_; }
    const QString& archivo() const { return archivo_; }
    // La conexión (";PWD=clave") con que se abrió o creó, o la de la última clave puesta: lo que se copie
    // de esta base lleva esa clave y no otra.
    const QString& conexion() const { return conexion_; }
    sqlite3* manejador() const;

    // Ejecuta una sentencia con valores enlazados; falla sin dejar cambios. Devuelve filas afectadas.
    int ejecutar(const QString& sql, const QVariantList& valores = {});
    // Varias sentencias sin valores (guiones de esquema y datos).
    void ejecutarGuion(const QString& sql);
    QVariant escalar(const QString& sql, const QVariantList& valores = {});
    QList<QVariantList> filas(const QString& sql, const QVariantList& valores = {});
    std::unique_ptr<Sentencia> preparar(const QString& sql);

    // Filas editables de una tabla que quien llama nombra con su clave: las que cumplen "condicion"
    // (valores enlazados; vacía: todas), en el orden de la clave. 3078 si la tabla no existe o es una
    // consulta guardada; 3265 si la clave nombra una columna que la tabla no tiene.
    std::shared_ptr<RowSet> abrirEdicion(const QString& tabla, const QStringList& clave, const QString& condicion = {},
                                         const QVariantList& valores = {});
    // fuente: nombre de tabla, de consulta guardada o texto SELECT. Editable solo el nombre de una tabla
    // con tipo Tabla o Dynaset (la clave es su índice PrimaryKey); un texto SELECT, nunca.
    std::shared_ptr<RowSet> abrirRowSet(const QString& fuente, TipoRowSet tipo = TipoRowSet::Dynaset,
                                        const QVariantList& valores = {});

    // Consultas guardadas (vistas).
    void crearConsulta(const QString& nombre, const QString& sql);
    void borrarConsulta(const QString& nombre);
    bool existeConsulta(const QString& nombre);

    QStringList tablas();
    bool existeTabla(const QString& nombre);  // sin distinguir mayúsculas
    QString nombreReal(const QString& tabla);  // nombre tal como está guardado; vacío si no existe
    QStringList camposTabla(const QString& tabla);
    QStringList camposIndice(const QString& tabla, const QString& indice);
    int cantidadCamposIndice(const QString& tabla, const QString& indice) { return int(camposIndice(tabla, indice).size()); }
    // Nombre del índice del motor que hace de "PrimaryKey" (u otro índice) de la tabla.
    QString indiceMotor(const QString& tabla, const QString& indice);

    // Transacciones anidables.
    void comenzar();
    void confirmar();
    void deshacer();
    int nivelTransaccion() const { return nivel_; }

    // Otro archivo visible bajo un alias en las sentencias de esta conexión.
    void adjuntar(const QString& alias, const QString& archivo, const QString& conexion);
    void separar(const QString& alias);

    // Cambia la clave del archivo abierto en exclusiva.
    void cambiarClave(const QString& nueva);

    // Número de versión del esquema guardado en el archivo.
    int versionUsuario();
    void setVersionUsuario(int v);

    ErrorBD error(int codigo, bool escritura = true) const;

private:
    BaseDatos() = default;
    void verificarAbierta() const;
    sqlite3* db_ = nullptr;
    QString archivo_;
    QString conexion_;
    bool exclusiva_ = false;
    int nivel_ = 0;
};

// Transacción que se deshace sola si no se confirmó.
class Transaccion {
public:
    explicit Transaccion(BaseDatos& db) : db_(db) { db_.comenzar(); }
    ~Transaccion();
    void confirmar();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

private:
    BaseDatos& db_;
    bool terminada_ = false;
};

// Un paso de una operación de varias partes, con la etiqueta con que se informa su falla.
struct PasoTransaccion {
    QString etiqueta;
    std::function<void()> accion;
};

// Quien corre cada paso y decide ante una falla (el manejador estándar de las ventanas, la salida de
// error de las órdenes): devuelve true si se puede seguir, false si la operación quedó dejada. Puede
// repetir el paso (Reintentar) o pasarlo por alto (Ignorar).
using CorredorPasos = std::function<bool(const QString& etiqueta, const std::function<void()>& accion)>;

// Una operación entera o nada: comenzar la transacción y confirmarla corren con la etiqueta de la
// operación; cada paso, con la suya. Si el corredor deja la operación en cualquier punto, se deshace
// todo y devuelve false. Algunas fallas del motor (disco lleno, falta de memoria) deshacen la
// transacción por su cuenta: un paso que se repetiría fuera de ella falla con 3020 en lugar de dejar
// escrita solo una parte.
bool enTransaccion(BaseDatos& bd, const QString& etiqueta, const std::vector<PasoTransaccion>& pasos,
                   const CorredorPasos& correr);

}  // namespace rvx
