#pragma once
// Cómo se informan las fallas: los traductores de errores de la base y del disco a mensajes de
// "Reintentar/Cancelar", el manejador estándar que siguen todas las operaciones de un diálogo, y el
// error de disco que lanza el código que escribe archivos.
#include <QFileDevice>
#include <QString>
#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace rvx {

// Números de los errores de archivo y disco, los mismos que entiende TraducirErrorDisco.
namespace errdisco {
constexpr int ModoIncorrecto = 54;
constexpr int YaAbierto = 55;
constexpr int EntradaSalida = 57;
constexpr int DiscoLleno = 61;
constexpr int FinDeArchivo = 62;
constexpr int NombreIncorrecto = 64;
constexpr int NoDisponible = 68;
constexpr int PermisoDenegado = 70;
constexpr int NoListo = 71;
constexpr int AccesoRuta = 75;
constexpr int RutaNoEncontrada = 76;
}  // namespace errdisco

// Falla de un archivo o del disco, con su número.
class ErrorDisco : public std::runtime_error {
public:
    // Sin descripción toma la del número (textoErrorDisco).
    explicit ErrorDisco(int numero, const QString& descripcion = QString());
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }

private:
    int numero_;
    QString descripcion_;
};

// Descripción en castellano de un número de error de disco.
QString textoErrorDisco(int numero);
// Número de error de disco para un código del sistema (errno); 0 si no es un error.
int numeroErrorSistema(int codigoSistema);
// Número para la falla de un QFile o QSaveFile. El código del sistema, tomado apenas falló la
// operación, es más preciso que la clase de error de Qt y se prefiere cuando se conoce.
int numeroErrorArchivo(QFileDevice::FileError error, int codigoSistema = 0);
// El error listo para lanzar, con el nombre del archivo en la descripción.
ErrorDisco errorDeArchivo(const QFileDevice& archivo, int codigoSistema = 0);

// Errores de bloqueo y de duplicados: muestran su mensaje (título "Atención") y devuelven el botón
// pulsado; con cualquier otro número no muestran nada y devuelven 0.
int TraducirErrorBase(int numero);
// Errores de archivo y disco (título "Error de Disco"): devuelven el botón pulsado, o 21 si el
// número no es de los suyos (y no muestran nada).
int TraducirErrorDisco(int numero);

// El manejador estándar de una operación (guardar, borrar, importar, preparar una impresión...).
// Cada paso corre bajo él; cuando un paso lanza ErrorBD o ErrorDisco se pregunta con el traductor
// (el de disco si la operación escribe archivos) y según la respuesta:
//   Reintentar: se repite solo ese paso;  Ignorar: se sigue con el siguiente;
//   Aceptar, Cancelar, Abortar, No: se deja la operación sin otro mensaje;
//   cualquier otra (0, Sí, 21): "Error Nº: " + número + salto + descripción, con el título del
//   diálogo (o el del programa) + " (" + etiqueta + ")", o con «etiqueta» al pie del texto, y se deja.
// Una operación dejada no corre más pasos. Otras excepciones siguen su camino.
class ManejadorEstandar {
public:
    ManejadorEstandar(const QString& tituloDialogo, const QString& etiqueta, bool disco = false,
                      bool etiquetaEnTexto = false);

    // Corre un paso. Devuelve true si se puede seguir con el siguiente (terminó bien o el usuario
    // eligió Ignorar); false si la operación quedó dejada, también si ya lo estaba de antes.
    bool paso(const std::function<void()>& accion);
    // Corre los pasos en orden mientras se pueda; true si la operación llegó al final.
    bool ejecutar(std::initializer_list<std::function<void()>> pasos);

    bool dejada() const { return dejada_; }
    int ultimoError() const { return ultimoError_; }  // 0 si ningún paso falló

    // Lo que la operación hace antes de preguntar (las de disco ocultan su marco de progreso).
    void antesDelMensaje(std::function<void()> f) { antesDelMensaje_ = std::move(f); }
    // Otra etiqueta para los pasos que siguen (una operación con partes nombradas distinto).
    void setEtiqueta(const QString& etiqueta) { etiqueta_ = etiqueta; }

private:
    // Decide qué hacer con la falla; true si hay que repetir el paso.
    bool fallo(int numero, const QString& descripcion);

    QString titulo_;
    QString etiqueta_;
    bool disco_;
    bool etiquetaEnTexto_;
    bool dejada_ = false;
    int ultimoError_ = 0;
    std::function<void()> antesDelMensaje_;
};

}  // namespace rvx
