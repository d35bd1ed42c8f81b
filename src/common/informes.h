#pragma once
// El motor de informes del proyecto: llena una plantilla de reports/ (formato descrito en
// reports/README.md) con las filas de una consulta guardada, leídas de nuevo en cada ejecución, y con
// fórmulas que llegan como textos "Nombre='valor'", y dibuja las páginas con QPainter en un PDF o en
// cualquier QPagedPaintDevice (la impresora y la vista previa las pone informeventana.h).
//
// Un Code 128 llega como texto de fuente con apóstrofes simples (TextoCode128): en la consulta, puesto
// con LiteralCode128; en una fórmula, CodigoBarras128 entre comillas simples ('' vale por una). Las
// barras salen de ese texto tal cual; otra forma no se dibuja y queda un aviso.
//
// Cada código que se dibuja se lee de vuelta antes de que salga: la página se dibuja otra vez, solo
// con sus códigos, en una imagen a la resolución de un escáner (200 ppp), reducida desde la del destino
// como la reduciría el escáner, y ZXing lee cada Code 128 y cada PDF417 (las imágenes que traen su
// texto bajo kClaveTextoPDF417). Si uno no dice exactamente lo que se le dio, preparar() y dibujar()
// devuelven el error 20560, que nombra el formulario y el código, y nada llega a la impresora, al
// archivo ni a la vista previa.
//
// Las fallas llevan número y texto para el mensaje "Error de impresión." que ve el usuario:
//   20507 plantilla inexistente o ilegible        20525 error en la plantilla (con su línea)
//   20510 fórmula que la plantilla no declara      20515 texto de fórmula mal escrito
//   20544 no se pudo escribir el PDF o imprimir    25000 intervalo de páginas que no deja páginas
//   20560 un código dibujado no se lee de vuelta como lo que se le dio
//   y los de la base tal como llegan: 3078 consulta guardada inexistente, 3265 columna que la
//   consulta no tiene, etc.
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "common/importes.h"
#include "common/plantilla.h"

class QPagedPaintDevice;
class QPainter;
class QLocale;

namespace rvx {

class BaseDatos;

namespace errinf {
// Un Code 128 o un PDF417 que, leído de la página como lo leería un escáner, no dice lo que se le dio
// (o no se lee): la impresión se detiene antes de llegar a la impresora, al archivo o a la vista previa.
constexpr int CodigoIlegible = 20560;
}  // namespace errinf

struct ErrorInforme {
    int numero = 0;  // 0: sin error
    QString texto;
    bool hay() const { return numero != 0; }
};

// "Error de impresión." + salto + "Error Número: " + número + salto + texto.
QString textoErrorImpresion(const ErrorInforme& e);

// Lo que pide una ejecución.
struct TrabajoInforme {
    QString plantilla;       // "crppsi2301.rpt" (en la carpeta reports/ de la aplicación) o una ruta completa
    QString consulta;        // consulta guardada que se lee; vacío: la que nombra la plantilla
    QStringList formulas;    // por posición: "Destinatario='Para RVX'"; "" y "''" son lugares vacíos
    int primeraPagina = 0;   // 0: desde la primera
    int ultimaPagina = 0;    // 0: hasta la última (una mayor que la cantidad de páginas también)
};

// Ruta de una plantilla: una ruta completa queda igual; un nombre (que puede llevar subcarpeta,
// "rpt/crpp370.rpt") se busca en rutaAplicacion() + "/reports/", sin distinguir mayúsculas.
QString rutaPlantilla(const QString& nombre);

// Lee un texto de fórmula. true si está bien escrito: "Nombre='valor'" (comillas simples o dobles,
// la comilla duplicada dentro del valor vale por una) o un número sin comillas; con el texto vacío o
// "''" devuelve true y el nombre vacío. false con el motivo en castellano.
bool interpretarFormula(const QString& texto, QString* nombre, QString* valor, QString* motivo);

// Formatos de los campos (reports/README.md, "Formatos"); en informeformatos.cpp. Los números se
// escriben con formatearNumero (importes.h).
// Fecha desde un texto ISO "yyyy-mm-dd" (o una QDate) con un patrón de Qt ("dd/MM/yyyy",
// "dd/MMM/yyyy" con los meses en castellano). Un valor que no es fecha sale tal cual.
QString formatearFecha(const QVariant& valor, const QString& patron);
// Texto de un valor sin formato: nulo y bytes dan vacío; un REAL sin decimales sale como entero
// ("20123456786"), otro con los dígitos que lo representan.
QString textoDeValor(const QVariant& valor);
// Dígitos de un número entero o texto puestos en los "#" de la máscara ("##-########-#"), con ceros
// a la izquierda; vacío si hay más dígitos que "#".
QString aplicarMascara(const QVariant& valor, const QString& mascara);
// El texto que "valores" ("1=Original;0=Rectificativa") da al valor (un número se compara como número:
// 1 y 1.0 son el mismo); un valor que no está en la lista sale tal cual.
QString textoDeValores(const QVariant& valor, const QString& valores);

// Un informe preparado: plantilla leída, fórmulas aplicadas, filas de la consulta leídas y páginas
// armadas. Se dibuja una o más veces (la vista previa vuelve a pedirlo) sin volver a la base.
class Informe {
public:
    // Lee todo; nullptr con el error si algo falla.
    static std::unique_ptr<Informe> preparar(BaseDatos& bd, const TrabajoInforme& trabajo, ErrorInforme& error);
    ~Informe();
    Informe(const Informe&) = delete;
    Informe& operator=(const Informe&) = delete;

    const Plantilla& plantilla() const;
    QPageLayout diseno() const;   // papel y orientación de la plantilla, márgenes 0
    int paginas() const;          // las del informe entero
    int primeraPagina() const;    // las que se dibujan
    int ultimaPagina() const;
    int filas() const;
    QString valorFormula(const QString& nombre) const;

    // Dibuja las páginas pedidas en el dispositivo (le pone el diseño de página antes de empezar).
    ErrorInforme dibujar(QPagedPaintDevice& dispositivo);
    // Lo mismo con un pintor ya empezado, para juntar varios informes en un documento: con
    // paginaNueva empieza en una hoja nueva (con su propio diseño de página).
    ErrorInforme dibujarSeguido(QPainter& pintor, QPagedPaintDevice& dispositivo, bool paginaNueva);
    // Lo que no cupo y se acortó, lo que no se pudo dibujar: uno por renglón, del último dibujo.
    QStringList avisos() const;

private:
    Informe();
    struct Datos;
    std::unique_ptr<Datos> d_;
};

// Escribe varios informes ya preparados, en orden y cada uno desde una hoja nueva, en un PDF entero o
// nada. Título del documento: el dado o el de la primera plantilla.
ErrorInforme escribirPDF(const std::vector<Informe*>& informes, const QString& archivo, const QString& titulo = {});

// Prepara y escribe el PDF entero o nada (se escribe aparte y se renombra al terminar).
ErrorInforme imprimirPDF(BaseDatos& bd, const TrabajoInforme& trabajo, const QString& archivo,
                         QStringList* avisos = nullptr);

}  // namespace rvx
