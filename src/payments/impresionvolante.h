#pragma once
// Impresión del volante de pago (formulario SI2301): los 39 dígitos del código de barras, los 201
// caracteres del PDF417, la consulta guardada QBoleta y las dos copias ("Para RVX" y "Para
// Contribuyente"; la vista previa muestra la del Organismo). El diálogo frmp460 la llama con la salida
// de las ventanas y la orden "imprimir volante" con la de un PDF.
#include <QDate>
#include <QString>
#include <optional>

#include "common/impresion.h"
#include "payments/volante.h"

namespace rvx::volante {

extern const QString kPlantilla;          // "crppsi2301.rpt"
extern const QString kConsultaBoleta;     // "QBoleta"
extern const QString kParaRVX;            // "Para RVX"
extern const QString kParaContribuyente;  // "Para Contribuyente"
extern const QString kSinVolantes;        // "El contribuyente no tiene volantes para imprimir"

// Números propios de las fallas al armar los códigos: un dato que no cabe en su lugar fijo.
constexpr int kErrorNombreLargo = 60460;
constexpr int kErrorImporteLargo = 60461;

// Lo que la pantalla tiene al imprimir.
struct DatosImpresion {
    Cuit cuit;
    QString anio, mes;   // como están escritos
    QDate vencimiento;   // nula: "00000000"
    QString nombre;      // el rótulo del contribuyente
    Importes importes{}; // como se muestran, al centavo
    double total = 0;
};

// Los 39 dígitos del Code 128. Un total de más de 11 cifras en centavos lanza ErrorNumerado.
QString DigitosBarras(const DatosImpresion& d);
// Los 201 caracteres del PDF417. Un nombre de más de 30 caracteres o un importe de más de 11 cifras
// en centavos lanza ErrorNumerado: nunca se corre el resto de los datos.
QString TextoPDF417(const DatosImpresion& d);

// Borra y vuelve a crear QBoleta para el contribuyente, con el total, el total en letras, el texto
// del código de barras y la copia como constantes, y el PDF417 de la tabla PDF.
void CrearQBoleta(BaseDatos& bd, const DatosImpresion& d, const QString& digitosBarras, const QString& copia);

// El volante guardado tal como lo deja cargado el diálogo de reimpresión: contribuyente y volante
// leídos, el vencimiento guardado, el período del volante y el total recalculado. nullopt si falta
// el contribuyente o el volante.
std::optional<DatosImpresion> DatosGuardados(BaseDatos& bd, Cuit cuit);

// Imprime las dos copias (o muestra la del Organismo si la salida es la vista previa) con los
// mensajes de siempre. desdeAfuera: el aviso de volante inexistente del diálogo de reimpresión.
// true si salió todo; una falla del informe queda en "error" (la salida de las ventanas ya la mostró).
bool ImprimirVolante(BaseDatos& bd, const DatosImpresion& d, SalidaCopias& salida, bool desdeAfuera,
                     const QString& plantilla = kPlantilla, ErrorInforme* error = nullptr);

// Una sola copia, con la marca dada ("Para RVX", "Para Contribuyente"), a la salida que sea.
bool ImprimirBoleta(BaseDatos& bd, const DatosImpresion& d, SalidaCopias& salida, const QString& copia,
                    const QString& plantilla = kPlantilla, ErrorInforme* error = nullptr);

}  // namespace rvx::volante
