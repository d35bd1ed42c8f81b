/*
 * Sends every message through one replaceable service pointer, which starts at a console writer. A
 * GrabadorMensajes installs itself when built and puts back the service it found when destroyed,
 * so nested recorders must be destroyed in reverse order of creation. Any answer that cannot be
 * asked falls back to respuestaSegura.
 */
#include "core/mensajes.h"

#include <QTextStream>
#include <cstdio>

namespace rvx {

const QString kTituloAplicacion = QStringLiteral("RVX-Varno");

namespace {
MensajesConsola consola;
ServicioMensajes* actual = &consola;
}  // namespace

// Each button set maps to its cancelling or declining choice; a plain Aceptar box can only answer
// Aceptar.
Respuesta respuestaSegura(Botones b) {
    switch (b) {
    case Botones::Aceptar: return Aceptar;
    case Botones::AceptarCancelar: return Cancelar;
    case Botones::AbortarReintentarIgnorar: return Abortar;
    case Botones::SiNoCancelar: return Cancelar;
    case Botones::SiNo: return No;
    case Botones::ReintentarCancelar: return Cancelar;
    }
    // Reached only with a value outside the enumeration.
    return Cancelar;
}

Respuesta MensajesConsola::mostrar(const Mensaje& m) {
    const QString titulo = m.titulo.isEmpty() ? kTituloAplicacion : m.titulo;
    QString texto = m.texto;
    // A bare "\r" becomes a line break; "\r\n" becomes two, leaving a blank line.
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (flujo_) {
        *flujo_ << titulo << ": " << texto << "\n";
        flujo_->flush();
    } else {
        std::fprintf(stderr, "%s: %s\n", titulo.toLocal8Bit().constData(), texto.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    return respuestaSegura(m.botones);
}

// The current service is captured before this one is installed, so the destructor can hand control
// back to it.
GrabadorMensajes::GrabadorMensajes() : anterior_(servicioMensajes()) { setServicioMensajes(this); }
GrabadorMensajes::GrabadorMensajes(Contestador contestador) : GrabadorMensajes() { contestador_ = std::move(contestador); }
GrabadorMensajes::~GrabadorMensajes() { setServicioMensajes(anterior_); }

Respuesta GrabadorMensajes::mostrar(const Mensaje& m) {
    Mensaje copia = m;
    if (copia.titulo.isEmpty()) copia.titulo = kTituloAplicacion;
    mostrados << copia;
    // Queued answers are used first; the contestador receives the copy with the default title
    // already filled in.
    if (respuestas_.empty()) return contestador_ ? contestador_(copia) : respuestaSegura(m.botones);
    const Respuesta r = respuestas_.front();
    respuestas_.pop_front();
    return r;
}

QStringList GrabadorMensajes::textos() const {
    QStringList r;
    for (const auto& m : mostrados) r << m.texto;
    return r;
}

ServicioMensajes* servicioMensajes() { return actual; }
// Null restores the console writer, so actual is never null.
void setServicioMensajes(ServicioMensajes* s) { actual = s ? s : &consola; }

Respuesta mostrarMensaje(const QString& texto, Icono icono, Botones botones, const QString& titulo, int temaAyuda) {
    return actual->mostrar(Mensaje{texto, icono, botones, titulo, temaAyuda});
}

}  // namespace rvx
