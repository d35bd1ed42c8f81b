#pragma once
// Importación de los anexos de retenciones y percepciones sufridas que entregan los agentes: el
// control del nombre y de cada línea de los archivos elegidos, el registro "Resultados.log" y el
// alta de las filas en 8264ReP, todo o nada. Sin widgets: la ventana y la orden sin ventana eligen
// los archivos, llaman a ImportarAnexo y muestran lo que devuelve.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace rvx {
class BaseDatos;
}

namespace rvx::declaracion {

extern const QString kArchivoResultados;   // "Resultados.log"
extern const QString kResultadosGenerados; // "Se ha generado el archivo 'Resultados.log'"
extern const QString kTituloImportacion;   // "Importación"

// Códigos de los problemas de nombre y de línea.
namespace probanexo {
constexpr int NombreInvalido = 1;
constexpr int CuitDistinto = 2;
constexpr int NoEsContribuyente = 3;
constexpr int Autorretencion = 4;
constexpr int CuitInvalido = 5;
constexpr int PeriodoInvalido = 6;
constexpr int LongitudInvalida = 7;
constexpr int MontoInvalido = 8;
}  // namespace probanexo

// Texto de un código de problema ("Error desconocido." para uno que no existe).
QString TextoProblemaAnexo(int codigo);

// Lo que se pide: el período abierto en la declaración, los archivos elegidos (en ese orden) y la
// carpeta donde queda el registro. El C.U.I.T. y el tipo de cada archivo salen de su nombre.
struct PedidoImportacion {
    int anio = 0;
    int mes = 0;
    QStringList archivos;
    QString carpetaRegistro;
    QDateTime momento;  // el que encabeza el registro; no válido: hoy() y la hora actual
};

// Un archivo que no se pudo abrir o leer: se avisa, pero no es un problema de la importación.
struct ErrorLectura {
    QString archivo;
    int numero = 0;
    QString descripcion;
    QString texto() const;  // "Error: " + número + salto de línea + descripción
};

struct ResultadoImportacion {
    int importadas = 0;   // filas agregadas a 8264ReP
    int problemas = 0;    // problemas registrados; con alguno no se agregó nada
    QString registro;     // ruta completa de "Resultados.log"
    QList<ErrorLectura> erroresLectura;
    bool bloqueada() const { return problemas > 0; }
};

// Controla todos los archivos, escribe el registro entero y, solo si no hubo ningún problema, agrega
// sus filas a 8264ReP numeradas a continuación de las que ya había (y borra las del contribuyente de
// otros períodos), en una sola transacción. Una falla de la base lanza ErrorBD sin dejar cambios en
// 8264ReP ni registro; no poder escribir el registro lanza ErrorDisco.
ResultadoImportacion ImportarAnexo(BaseDatos& bd, const PedidoImportacion& pedido);

}  // namespace rvx::declaracion
