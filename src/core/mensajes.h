#pragma once
// Servicio único de cuadros de mensaje. Las ventanas lo muestran en pantalla, los comandos sin
// ventana lo escriben en la salida de error, y las pruebas encolan respuestas y leen lo mostrado.
#include <QList>
#include <QString>
#include <deque>
#include <functional>

class QTextStream;

namespace rvx {

enum class Icono { Ninguno, Informacion, Pregunta, Exclamacion, Critico };
enum class Botones { Aceptar, AceptarCancelar, AbortarReintentarIgnorar, SiNoCancelar, SiNo, ReintentarCancelar };
// Los valores son los que devuelve un cuadro de mensaje clásico.
enum Respuesta { Aceptar = 1, Cancelar = 2, Abortar = 3, Reintentar = 4, Ignorar = 5, Si = 6, No = 7 };

extern const QString kTituloAplicacion;  // "RVX-Varno"

struct Mensaje {
    QString texto;
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::Aceptar;
    QString titulo;
    int temaAyuda = 0;  // 0: sin botón "Ayuda"
};

class ServicioMensajes {
public:
    virtual ~ServicioMensajes() = default;
    virtual Respuesta mostrar(const Mensaje& m) = 0;
};

// La respuesta que toma quien no puede preguntar: nunca la que borra o sigue adelante.
Respuesta respuestaSegura(Botones b);

// Escribe "Título: texto" en un flujo y devuelve la respuesta segura. Sin flujo, la salida de error
// del proceso; una orden sin ventana le da su propio flujo de error.
class MensajesConsola : public ServicioMensajes {
public:
    MensajesConsola() = default;
    explicit MensajesConsola(QTextStream& flujo) : flujo_(&flujo) {}
    Respuesta mostrar(const Mensaje& m) override;

private:
    QTextStream* flujo_ = nullptr;
};

// Para pruebas: guarda lo mostrado y contesta con las respuestas encoladas; sin ellas, con la función
// dada (que puede además actuar en el momento en que aparece el mensaje); sin función, con la segura.
class GrabadorMensajes : public ServicioMensajes {
public:
    using Contestador = std::function<Respuesta(const Mensaje&)>;
    GrabadorMensajes();
    explicit GrabadorMensajes(Contestador contestador);
    ~GrabadorMensajes() override;
    void responder(Respuesta r) { respuestas_.push_back(r); }
    void responderCon(Contestador contestador) { contestador_ = std::move(contestador); }
    Respuesta mostrar(const Mensaje& m) override;
    QList<Mensaje> mostrados;
    QStringList textos() const;

private:
    std::deque<Respuesta> respuestas_;
    Contestador contestador_;
    ServicioMensajes* anterior_;
};

ServicioMensajes* servicioMensajes();
void setServicioMensajes(ServicioMensajes* s);  // nullptr vuelve a la consola

Respuesta mostrarMensaje(const QString& texto, Icono icono = Icono::Ninguno, Botones botones = Botones::Aceptar,
                         const QString& titulo = QString(), int temaAyuda = 0);

}  // namespace rvx
