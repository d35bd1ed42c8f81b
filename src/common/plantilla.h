#pragma once
// Plantillas de los informes (.rpt): el formato de texto propio del proyecto, descrito en
// reports/README.md, y su lectura. Una plantilla dice el papel, los márgenes, la consulta guardada
// que lee, las fórmulas que recibe y las bandas con sus elementos; medidas en milímetros.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "core/errornumerado.h"

namespace rvx {

// Números de error del motor de informes (los de la base de datos llegan con los suyos, como el 3078
// de una consulta guardada que no existe o el 3265 de una columna que la consulta no tiene).
namespace errinf {
constexpr int PlantillaNoEncontrada = 20507;  // no existe o no se puede leer el archivo
constexpr int FormulaDesconocida = 20510;     // la plantilla no tiene una fórmula con ese nombre
constexpr int ErrorFormula = 20515;           // un texto de fórmula mal escrito
constexpr int PlantillaInvalida = 20525;      // error de sintaxis o de medidas en la plantilla
constexpr int SalidaNoDisponible = 20544;     // no se pudo escribir el PDF o usar la impresora
constexpr int IntervaloPaginas = 25000;       // primera y última página que no dejan nada
}  // namespace errinf

// Una plantilla que no se puede leer: el número de error del motor de informes y el texto, que ya
// nombra el archivo y la línea.
class ErrorPlantilla : public ErrorNumerado {
public:
    using ErrorNumerado::ErrorNumerado;
};

enum class TipoBanda { EncabezadoInforme, EncabezadoPagina, Detalle, PiePagina, PieInforme };
enum class TipoElemento { Texto, Campo, Linea, Caja, Imagen, Code128, Pagina };
enum class Origen { Ninguno, Columna, Formula };
enum class TipoFormato { Texto, Numero, Fecha, Mascara, Valores };
enum class Escala { Proporcional, Estirar };

// Cómo se escribe un texto: fuente, tamaño en puntos, estilo, alineación y recuadro.
struct EstiloTexto {
    QString fuente = QStringLiteral("DejaVu Sans");
    double tam = 9.0;
    std::optional<double> minimo;  // tamaño mínimo al achicar; sin valor: 70 % del tamaño, no menos de 5
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    Qt::Alignment horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignVCenter;
    QColor color = Qt::black;
    double borde = 0;           // grosor del recuadro en mm; 0 sin recuadro
    QColor relleno;             // inválido: sin relleno
    double margen = 0.5;        // espacio entre el recuadro y el texto, en mm
    int lineas = 1;             // renglones permitidos (con corte en palabras)
};

struct Elemento {
    TipoElemento tipo = TipoElemento::Texto;
    int linea = 0;  // de la plantilla, para los mensajes
    QRectF caja;    // mm, relativa a la banda (para "linea": x1,y1 → x2,y2 normalizada)
    QPointF desde, hasta;  // "linea"
    bool tieneAncho = false, tieneAlto = false;  // "imagen" y "code128" pueden no darlos

    // Texto fijo ("texto"), o patrón con {pagina} y {paginas} ("pagina").
    QString valor;
    EstiloTexto estilo;

    // "campo", "imagen" y "code128": de dónde sale el valor.
    Origen origen = Origen::Ninguno;
    QString nombre;  // columna o fórmula
    TipoFormato formato = TipoFormato::Texto;
    QString patron;  // "#,##0.00", "dd/MM/yyyy", "##-########-#", "1=Original;0=Rectificativa"
    QString locale;  // "usuario", "es_AR", "C"...; vacío: el del informe
    QString antes, despues;
    int columna = -1;  // índice de la columna en la consulta; lo pone el motor al leerla

    // "linea" y "caja".
    double grosor = 0.2;  // mm
    QColor color = Qt::black;
    QColor relleno;
    Qt::PenStyle trazo = Qt::SolidLine;
    double radio = 0;

    // "imagen": la imagen fija de un archivo (ya leída) y cómo entra en su caja.
    QImage imagen;
    Escala escala = Escala::Proporcional;

    // "code128".
    double modulo = 0.254;  // mm por módulo (se redondea a unidades enteras del dispositivo)
    bool leyenda = false;    // los dígitos debajo de las barras
};

struct Banda {
    TipoBanda tipo = TipoBanda::Detalle;
    int linea = 0;
    double alto = 0;      // mm
    bool juntos = true;   // no partirla entre dos páginas mientras quepa entera en una
    QList<Elemento> elementos;
};

struct Formula {
    QString nombre;
    QString valor;  // el de la plantilla; lo reemplaza el texto que llega con la ejecución
};

struct Plantilla {
    QString archivo;   // ruta completa
    QString titulo;    // título del documento PDF
    QString consulta;  // consulta guardada que lee
    QPageSize papel = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    double margenIzq = 10, margenArr = 10, margenDer = 10, margenAba = 10;  // mm
    QString locale = QStringLiteral("usuario");
    QList<Formula> formulas;
    QList<Banda> bandas;  // a lo sumo una de cada tipo, en el orden en que se escribieron

    const Banda* banda(TipoBanda t) const;
    int indiceFormula(const QString& nombre) const;  // sin distinguir mayúsculas; -1 si no está
    QSizeF tamanoPagina() const;   // mm, con la orientación aplicada
    QSizeF areaUtil() const;       // mm, sin los márgenes
    QPageLayout diseno() const;    // papel y orientación, márgenes 0 (el motor dibuja los suyos)
};

// Nombre de un tipo de banda tal como se escribe en la plantilla ("encabezado-informe"...).
QString nombreBanda(TipoBanda t);

// Lee y verifica una plantilla. Lanza ErrorPlantilla: 20507 si el archivo no existe o no se puede
// leer, 20525 si tiene un error (con el número de línea).
Plantilla leerPlantilla(const QString& archivo);
// Lo mismo sobre un texto ya leído; "archivo" da el nombre para los mensajes y la carpeta de las
// imágenes fijas.
Plantilla interpretarPlantilla(const QString& texto, const QString& archivo);

}  // namespace rvx
