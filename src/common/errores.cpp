/*
 * Maps numbered errors from a failed step to a dialog, and decides whether the step is retried,
 * skipped or the whole operation abandoned. Two static tables give the text, icon and buttons for
 * known database and disk error numbers, and TraducirErrorBase and TraducirErrorDisco look a
 * number up and show its message. ManejadorEstandar runs each step through paso, which catches
 * ErrorNumerado and hands it to fallo. fallo picks the table by disco_ and turns the pressed
 * button into a retry, a move to the next step or an abandoned operation. Once dejada_ is set,
 * every later paso returns false without running its step.
 */
#include "common/errores.h"

#include <QDir>

#include "core/errorbd.h"
#include "core/mensajes.h"

namespace rvx {

namespace {
// One row per known error number: the UTF-8 message, plus the icon and buttons passed to
// mostrarMensaje.
struct Traduccion {
    int numero;
    const char* texto;  // UTF-8
    Icono icono;
    Botones botones;
};

const Traduccion kBase[] = {
    {errbd::TablaBloqueada, "Imposible grabar en este momento.", Icono::Informacion, Botones::ReintentarCancelar},
    {errbd::RegistroBloqueado, "Imposible actualizar en este momento.", Icono::Informacion, Botones::ReintentarCancelar},
    {errbd::CambiadoPorOtro, "La información ha sido cambiada por otro usuario.", Icono::Pregunta,
     Botones::ReintentarCancelar},
    {errbd::ClaveDuplicada, "La información ya existe o fue dada de alta por otro usuario.\nImposible terminar transacción.",
     Icono::Informacion, Botones::ReintentarCancelar},
};

const Traduccion kDisco[] = {
    {errdisco::ModoIncorrecto, "Modo de archivo incorrecto.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::YaAbierto, "El archivo ya está abierto.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::EntradaSalida, "Error E/S del dispositivo.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::DiscoLleno, "Disco está lleno.\n¿Continua?", Icono::Exclamacion, Botones::SiNo},
    {errdisco::FinDeArchivo, "La entrada de datos ha sobrepasado el final del archivo.", Icono::Exclamacion,
     Botones::ReintentarCancelar},
    {errdisco::NombreIncorrecto, "Nombre o número de archivo incorrecto.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::NoDisponible, "El Dispositivo no está disponible.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::NoListo, "El disco no está listo...", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::RutaNoEncontrada, "No se encontró ruta de acceso.", Icono::Exclamacion, Botones::ReintentarCancelar},
};

// A linear search that returns a pointer into the static table, or nullptr when the number is
// absent, so callers must check the result before calling traducir.
template <std::size_t N>
const Traduccion* buscar(const Traduccion (&tabla)[N], int numero) {
    for (const auto& t : tabla)
        if (t.numero == numero) return &t;
    return nullptr;
}

int traducir(const Traduccion* t, const QString& titulo) {
    return mostrarMensaje(QString::fromUtf8(t->texto), t->icono, t->botones, titulo);
}
}  // namespace

int TraducirErrorBase(int numero) {
    const Traduccion* t = buscar(kBase, numero);
    // An unknown number shows nothing and yields 0, which fallo's switch sends to the generic
    // error box.
    return t ? traducir(t, QStringLiteral("Atención")) : 0;
}

int TraducirErrorDisco(int numero) {
    const Traduccion* t = buscar(kDisco, numero);
    // An unknown number shows nothing and yields 21 instead of a button.
    return t ? traducir(t, QStringLiteral("Error de Disco")) : 21;
}

ManejadorEstandar::ManejadorEstandar(const QString& tituloDialogo, const QString& etiqueta, bool disco,
                                     bool etiquetaEnTexto)
    : titulo_(tituloDialogo), etiqueta_(etiqueta), disco_(disco), etiquetaEnTexto_(etiquetaEnTexto) {}

bool ManejadorEstandar::paso(const std::function<void()>& accion) {
    if (dejada_) return false;
    // Only the failed action is repeated, because fallo returns true only for Reintentar, and each
    // retry runs the same accion again. Exceptions other than ErrorNumerado leave the loop and
    // this method unhandled.
    for (;;) {
        int numero = 0;
        QString descripcion;
        try {
            accion();
            return true;
        } catch (const ErrorNumerado& e) {
            numero = e.numero();
            descripcion = e.descripcion();
        }
        // When fallo declines a retry, Ignorar leaves dejada_ false so the caller moves on. Every
        // other answer has set dejada_, so the result is false.
        if (!fallo(numero, descripcion)) return !dejada_;
    }
}

bool ManejadorEstandar::enTransaccion(BaseDatos& bd, const QString& etiqueta, const std::vector<PasoTransaccion>& pasos) {
    // The label set here stays in etiqueta_ after the transaction. Later steps on this handler
    // report the last transaction step's label unless setEtiqueta is called again.
    return rvx::enTransaccion(bd, etiqueta, pasos, [this](const QString& e, const std::function<void()>& accion) {
        setEtiqueta(e);
        return paso(accion);
    });
}

bool ManejadorEstandar::ejecutar(std::initializer_list<std::function<void()>> pasos) {
    // Stops at the first step that leaves the operation abandoned; a step skipped with Ignorar
    // still lets the next one run.
    for (const auto& p : pasos)
        if (!paso(p)) break;
    return !dejada_;
}

bool ManejadorEstandar::fallo(int numero, const QString& descripcion) {
    // Recorded before any dialog, so ultimoError() keeps the last failing number even when the
    // user chose Reintentar and the retry succeeded.
    ultimoError_ = numero;
    // Runs before the dialog on every failure, including failures that end up retried.
    if (antesDelMensaje_) antesDelMensaje_();
    const int respuesta = disco_ ? TraducirErrorDisco(numero) : TraducirErrorBase(numero);
    switch (respuesta) {
    case Reintentar: return true;
    case Ignorar: return false;
    case Aceptar:
    case Cancelar:
    case Abortar:
    case No: dejada_ = true; return false;
    default: break;
    }
    // Ningún traductor conoce el error (o el usuario quiso seguir con el disco lleno): se muestra
    // tal cual, con el nombre de la operación para saber dónde pasó.
    const QString base = titulo_.isEmpty() ? kTituloAplicacion : titulo_;
    QString texto = cuadroErrorNumero(numero, descripcion);
    QString titulo = base;
    // The label goes either as a «label» line under the error text or as " (label)" after the
    // title, never both.
    if (etiquetaEnTexto_)
        texto += QStringLiteral("\n«%1»").arg(etiqueta_);
    else
        titulo += QStringLiteral(" (%1)").arg(etiqueta_);
    mostrarMensaje(texto, Icono::Critico, Botones::Aceptar, titulo);
    dejada_ = true;
    return false;
}

}  // namespace rvx
