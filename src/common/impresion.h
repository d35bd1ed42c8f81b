#pragma once
// Impresiones de varias copias (un formulario para el Organismo y otro para el contribuyente, los
// anexos...). Las reglas de cada formulario arman cada copia (las consultas guardadas como deben estar
// en ese momento y sus fórmulas) y se la dan a una salida: la de las ventanas la imprime o la muestra
// al momento (common/ventanas/salidaventana.h); la de las órdenes sin ventana junta todas las copias
// en un PDF que se escribe entero al final.
//
// La misma secuencia de copias sirve para el papel y para la vista previa: la salida dice cuál es, y
// las reglas registran lo impreso sólo cuando fue en papel (o en el PDF de una orden, que cuenta como
// papel) y salió completo.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "common/importes.h"
#include "common/informes.h"
#include "core/comandos.h"

class QDate;

namespace rvx {

// Para el título de los mensajes y el nombre del PDF de una copia impresa sin impresora.
struct DatosCopia {
    QString titulo;         // el del diálogo que imprime
    QString formulario;     // "SI2201"; vacío: la plantilla sin extensión
    QString contribuyente;  // CUIT con guiones o nombre
    QString copia;          // "Para RVX"; vacío: la fórmula Destinatario
};

class SalidaCopias {
public:
    virtual ~SalidaCopias() = default;
    // Vista previa: las reglas muestran sólo las copias que la vista previa lleva y no registran nada.
    virtual bool vistaPrevia() const = 0;
    // Prepara la copia ya (lee la consulta tal como está ahora) y la imprime, la muestra o la guarda.
    // Un error detiene la impresión: la salida de las ventanas ya lo mostró; la del PDF no muestra
    // nada (la orden lo escribe con textoErrorImpresion).
    virtual ErrorInforme copia(BaseDatos& bd, const TrabajoInforme& trabajo, const DatosCopia& datos) = 0;
};

// Todas las copias en un solo PDF, cada una desde una hoja nueva, en el orden en que llegan.
class SalidaPDF : public SalidaCopias {
public:
    SalidaPDF(QString archivo, bool vistaPrevia);
    ~SalidaPDF() override;
    bool vistaPrevia() const override { return vistaPrevia_; }
    ErrorInforme copia(BaseDatos& bd, const TrabajoInforme& trabajo, const DatosCopia& datos) override;
    int copias() const { return int(informes_.size()); }
    // Escribe el archivo entero (o nada). Sin copias es un error: no hubo nada que imprimir.
    ErrorInforme terminar();

private:
    QString archivo_;
    bool vistaPrevia_;
    std::vector<std::unique_ptr<Informe>> informes_;
};

// Orden "imprimir FORMULARIO ... --pdf SALIDA.pdf [--vista-previa]": abre la base, arma la salida,
// deja que "imprimir" mande las copias y escribe el PDF. Si "imprimir" devuelve 0 y hubo copias,
// escribe "PDF: ruta" en la salida; un error de impresión va a "error" con su texto de siempre.
class ComandoImprimir : public ComandoConBase {
public:
    QList<Opcion> opciones() const override;

protected:
    // Las opciones propias del formulario (se agregan a --carpeta, --pdf y --vista-previa).
    virtual QList<Opcion> opcionesFormulario() const = 0;
    // 0 bien; 1 rechazado (con el mensaje ya escrito) o error de impresión.
    virtual int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) = 0;
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) final;
    // Lo que devuelve "imprimir" según lo que dijo la impresión: 0 si salió todo; si no, 1 con el error
    // de la salida (si lo hubo) en "error". Un ErrorBD que sale de "imprimir" ya se escribe y da 1.
    static int resultadoImpresion(bool impreso, const ErrorInforme& e, QTextStream& error);
};

// Valores de las opciones de las órdenes, como los aceptan todas (un valor mal escrito: nullopt).
// C.U.I.T.: 11 dígitos o "##-########-#", con dígito verificador válido.
std::optional<Cuit> cuitDeOpcion(const QString& texto);
// Período "MM/AAAA": mes 1 a 12, año de cuatro cifras.
struct Periodo {
    int mes = 0;
    int anio = 0;
};
std::optional<Periodo> periodoDeOpcion(const QString& texto);
// Fecha "DD/MM/AAAA".
std::optional<QDate> fechaDeOpcion(const QString& texto);
// Importe con punto o coma decimal, sin separador de miles, a lo sumo dos decimales.
std::optional<double> importeDeOpcion(const QString& texto);

}  // namespace rvx
