#pragma once
// Arranque: dónde está la base, conversión o renombrado de la base entregada, clave, apertura y
// actualizaciones. Sin ventanas: quien lo usa da el selector de archivo y el texto del cartel.
#include <QString>
#include <array>
#include <functional>
#include <future>
#include <memory>

namespace rvx {

class BaseDatos;

class Arranque {
public:
    // Elige el archivo de la base cuando el usuario dice que no está en este equipo ("" = no eligió).
    std::function<QString(const QString& titulo, const QString& filtro)> elegirArchivo;
    // Texto de acción del cartel de presentación ("Actualizando...", "Compactando...").
    std::function<void(const QString&)> textoCartel;

    // Empieza a abrir, en otro hilo, la base de la carpeta recordada, para que la derivación de la
    // clave (lo que más tarda del arranque) corra mientras se arma y se pinta el cartel. Solo en el
    // arranque común: con una carpeta recordada y sin base entregada que renombrar o convertir; en
    // cualquier otro caso, o si algo falla, prepararBase abre como siempre.
    void adelantarApertura();

    // Deja el estado compartido con la base abierta y actualizada. Devuelve false cuando el programa
    // debe terminar (el motivo ya se mostró).
    bool prepararBase();

private:
    std::future<std::shared_ptr<BaseDatos>> adelantada_;
};

// Los cuatro módulos de la tabla de preferencias, en su orden.
struct Modulos {
    bool boleta = false;     // lBoleta2044: declaraciones de contribuyente directo y volantes
    bool retYPer = false;    // lRetYPer: agentes de retención y percepción
    bool pagCta = false;     // lPagCta: pagos a cuenta
    bool sellos = false;     // lSellos: impuesto de sellos
    bool alguno() const { return boleta || retYPer || pagCta || sellos; }
};

// Mensaje de error del arranque: "Error " + número + salto + descripción, título "Error".
void mostrarErrorArranque(int numero, const QString& descripcion);

}  // namespace rvx
