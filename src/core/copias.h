#pragma once
// Copias de seguridad de la base de trabajo. Antes de un trabajo que reescribe mucho de una vez (la
// conversión, la actualización de datos fijos, la importación de agentes, el cierre de un período, la
// compactación) se deja una copia fechada en la carpeta "Copias", junto a "RVX-VARNO.mdb"; se guardan
// las diez últimas. Una copia se escribe entera (con nombre temporal hasta el final) y se comprueba
// antes de darla por hecha: si no se puede, el trabajo no empieza.
#include <QDateTime>
#include <QList>
#include <QString>

namespace rvx {

class BaseDatos;

extern const QString kCarpetaCopias;  // "Copias"
constexpr int kCopiasGuardadas = 10;

struct CopiaSeguridad {
    QString archivo;   // ruta completa
    QDateTime fecha;   // la del nombre del archivo
    int orden = 0;     // 1, 2... cuando hubo más de una en el mismo segundo
    qint64 tamano = 0;
    QString nombre() const;
};

// La carpeta de copias de una base: "Copias" junto al archivo.
QString carpetaCopias(const QString& archivoBase);

// Las copias de la carpeta de copias de la base, de la más nueva a la más vieja. Solo cuentan los
// archivos con el nombre que les da el programa ("RVX-VARNO 2026-12-15 11.30.05.mdb").
QList<CopiaSeguridad> listarCopias(const QString& archivoBase);

// Copia la base abierta (sin transacción a medias) con la copia en caliente del motor: lo que se copia
// es una foto de un instante, aunque otro proceso escriba mientras tanto. La copia lleva la clave con
// que la base está abierta. La comprueba, borra las que pasan de diez y devuelve la ruta de la nueva.
// Si algo falla no deja nada a medias y lanza ErrorBD con un texto que dice qué pasó y que el trabajo
// no se hizo.
QString hacerCopia(BaseDatos& bd);
// Lo mismo sobre un archivo que este proceso no tiene abierto, con su conexión (";PWD=clave").
QString hacerCopia(const QString& archivoBase, const QString& conexion);

// Borra lo que un trabajo cortado a la fuerza dejó junto a la base y en su carpeta de copias (los
// temporales del programa que nadie usa): se llama al empezar, en la ventana y en cada orden.
void limpiarRestos(const QString& archivoBase);

// La copia se abre con la clave y el motor la da por sana; si no, ErrorBD.
void verificarCopia(const QString& copia, const QString& conexion);

// Pone la copia en lugar del archivo de la base: la comprueba, copia antes la base actual (si se puede
// leer; si está dañada, la guarda tal cual como "... dañada.mdb" fuera de la lista) y cambia el
// archivo entero de una vez. La base no debe estar abierta en este proceso. Devuelve la copia que se
// hizo de la base actual (vacía si no había base).
QString restaurarCopia(const QString& archivoBase, const QString& copia, const QString& conexion);

// Sobre la base de trabajo (estado compartido). Antes de un trabajo: la copia; si falla, lo dice con el
// servicio de mensajes (en una orden sin ventana, en su salida de error) y devuelve false.
bool CopiarAntesDeTrabajar(BaseDatos& bd);
// Restaura una copia sobre la base de trabajo, que se cierra y se vuelve a abrir; avisa los errores
// con el servicio de mensajes y dice si terminó bien.
bool RestaurarCopia(const QString& copia);

// Lo que se dice cuando no se pudo hacer la copia.
extern const QString kNoSeCopio;

// Órdenes "copias" y "restaurar".
void registrarComandosCopias();

}  // namespace rvx
