#pragma once
// Cómo se informan las fallas: los textos de los cuadros de error, los traductores de errores de la
// base y del disco a mensajes de "Reintentar/Cancelar" y el manejador estándar que siguen todas las
// operaciones de un diálogo. Los errores que se lanzan son de core: ErrorBD (errorbd.h) y ErrorDisco
// (errordisco.h).
#include <QString>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "core/basedatos.h"
#include "core/errordisco.h"
#include "core/textoserror.h"

namespace rvx {

// Los textos de los cuadros de error (cuadroError, cuadroErrorDosPuntos...) están en core/textoserror.h.

// Errores de bloqueo y de duplicados: muestran su mensaje (título "Atención") y devuelven el botón
// pulsado; con cualquier otro número no muestran nada y devuelven 0.
int TraducirErrorBase(int numero);
// Errores de archivo y disco (título "Error de Disco"): devuelven el botón pulsado, o 21 si el
// número no es de los suyos (y no muestran nada).
int TraducirErrorDisco(int numero);

// El manejador estándar de una operación (guardar, borrar, importar, preparar una impresión...).
// Cada paso corre bajo él; cuando un paso lanza un ErrorNumerado (de la base, del disco, de los
// códigos) se pregunta con el traductor (el de disco si la operación escribe archivos) y según la
// respuesta:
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
    // La operación entera o nada (enTransaccion de basedatos.h), cada paso bajo este manejador con su
    // etiqueta; true si quedó confirmada.
    bool enTransaccion(BaseDatos& bd, const QString& etiqueta, const std::vector<PasoTransaccion>& pasos);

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
