#pragma once
// Los dos códigos que leen los bancos en los formularios impresos: el Code 128 (juego C) de dígitos
// y el PDF417 con los datos del documento.
//
// Code 128: el "texto de fuente" de siempre (un carácter por valor, con el inicio "}" y la parada "~")
// llega al informe como columna BarCode de las consultas guardadas, puesta con LiteralCode128. No hay
// fuente de códigos de barras: el motor de informes pide ModulosCode128 sobre ese texto y dibuja las
// barras.
//
// PDF417: primero CodificarPDF417 (queda guardado el último texto aceptado), después GenerarImagenPDF
// hace la imagen de ese texto y la deja, como PNG, en la única fila de la tabla PDF.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include "core/errornumerado.h"

namespace rvx {

class BaseDatos;

// ----------------------------------------------------------------------------------- Code 128

// El texto de fuente de Code 128 juego C tal como lo recibe el informe: "}" + un carácter por par de
// dígitos + control + "~", con un solo "'" por cada valor 6. Un largo impar se completa con "0"; si no
// son todos dígitos (o está vacío) devuelve "". Los caracteres son los de la página de códigos 1252:
// valor v 0–89 → v+33, 90–99 → v+71, 100–102 → v+76 (161–178 coinciden con Unicode).
QString TextoCode128(const QString& digitos);

// El mismo texto con los apóstrofes duplicados, para pegarlo entre comillas simples en SQL o en una
// fórmula "Nombre='...'" del informe: lo que llega al informe es TextoCode128, nunca esta forma.
QString CodigoBarras128(const QString& digitos);

// El literal SQL (entre comillas) de la columna BarCode de una consulta guardada; '' si los dígitos
// no sirven. Es la forma de poner un Code 128 en una consulta: el informe lee TextoCode128.
QString LiteralCode128(const QString& digitos);

// El texto con cada "'" duplicado.
QString DuplicarApostrofes(const QString& texto);

// Valores del símbolo (105 de inicio, los datos, el control y 106 de parada) leídos del texto de
// fuente tal como lo recibe el informe (TextoCode128): cada "'" es un valor 6, sin adivinar nada.
// Vacío si el texto no es de la fuente (sin "}" o "~" en los extremos, o un carácter ajeno) o si el
// último valor no es el control de los anteriores: así un texto con los apóstrofes todavía duplicados
// no se dibuja como un símbolo con otros dígitos.
QList<int> ValoresCode128(const QString& textoFuente);

// El símbolo que dibujaría la fuente con ese texto, como anchos en módulos que alternan barra y
// espacio, empezando y terminando por barra: 6 anchos (11 módulos) por valor y 7 (13 módulos) de la
// parada con su barra final. Sin zona de silencio: quien dibuja deja 10 módulos en blanco a cada lado.
// Vacío si ValoresCode128 no reconoce el texto.
QList<int> ModulosCode128(const QString& textoFuente);

// ----------------------------------------------------------------------------------- PDF417

// El texto en la página de códigos 1252 (la "ANSI" de los lectores del organismo); lo que no tiene
// lugar en ella sale como "?".
QByteArray TextoAnsi(const QString& texto);
// Lo inverso: bytes de la página 1252 como texto (los cinco lugares vacíos de la página, como "�").
QString DesdeAnsi(const QByteArray& bytes);

// Cómo se arma la imagen: 10 columnas de datos, corrección de errores según el largo, filas de
// 3 módulos de alto y 2 módulos en blanco alrededor; 2 píxeles por módulo. La imagen declara su
// tamaño de impresión: un módulo mide 1/75 de pulgada (0,34 mm; 2,7 puntos a 200 ppp), de modo que
// los 478 caracteres de la declaración salen de unos 82 × 24 mm.
constexpr int kColumnasPDF417 = 10;
// La imagen lleva el texto codificado (sus bytes 1252 como Latin-1) bajo esta clave, también en el
// PNG de la tabla PDF: el motor de informes lee el símbolo impreso y lo compara con él.
constexpr const char* kClaveTextoPDF417 = "PDF417";
constexpr int kPixelesPorModuloPDF417 = 2;
constexpr int kModulosPorPulgadaPDF417 = 75;

// true si el codificador acepta el texto (pasado en la página 1252); queda como último texto
// codificado. Si lo rechaza devuelve false y no queda ninguno.
bool CodificarPDF417(const QString& texto);
// Número y descripción del último rechazo del codificador.
int ultimoErrorPDF417();
QString ultimaDescripcionPDF417();

// Imagen PDF417 de un texto (negro sobre blanco, RGB888, con su tamaño de impresión); nula si el
// codificador lo rechaza.
QImage ImagenPDF417(const QString& texto);

// Falla del codificador PDF417 al hacer la imagen: el número y el texto de su rechazo, o
// kErrorSinTextoPDF417 si no hay ningún texto codificado.
class ErrorPDF417 : public ErrorNumerado {
public:
    using ErrorNumerado::ErrorNumerado;
};
constexpr int kErrorSinTextoPDF417 = 60001;  // número propio del programa, como kErrorBetween

// Hace la imagen del último texto codificado y la guarda como PNG en la tabla PDF (que crea si falta)
// con nCuit = la CUIT como número: edita la primera fila, o agrega una si está vacía, y borra
// cualquier otra; todo en una transacción. Sin texto codificado, o si el codificador no puede
// dibujarlo, lanza ErrorPDF417 sin tocar la base; los errores de la base salen como ErrorBD (el 13
// si la CUIT no es un número).
void GuardarImagenPDF(BaseDatos& bd, const QString& cuit);

// GuardarImagenPDF que ante cualquier error muestra "Error " + número + "\n" + descripción + "\n" +
// etiqueta (cuadro simple) y devuelve false. El volante de pago usa la etiqueta "=> ImagenPDF".
bool GenerarImagenPDF(BaseDatos& bd, const QString& cuit,
                      const QString& etiqueta = QStringLiteral("=> GenerarImagenPDF"));

}  // namespace rvx
