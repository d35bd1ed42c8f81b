#pragma once
// Lectura de los formularios impresos a PDF, como los lee el organismo: el texto con pdftotext y los
// códigos de cada página (rasterizada a 200 ppp en grises) con ZXingReader.
#include <QByteArray>
#include <QList>
#include <QString>

namespace prueba {

// Copia las plantillas del armado (reports/) a la carpeta de aplicación de la prueba.
void copiarPlantillas(const QString& carpetaAplicacion);

// Ruta del programa en el PATH; vacía si no está.
QString programaExterno(const char* nombre);
// Vacío si están pdftotext, pdftoppm y ZXingReader; si no, el motivo para saltear la prueba.
QString faltaLectorImpresos();

// Texto del PDF entero (pdftotext -layout); las páginas separadas por '\f'.
QString textoImpreso(const QString& pdf);

// Los códigos leídos en cada página del PDF, en orden de páginas.
struct CodigosPagina {
    QByteArray code128;  // vacío si la página no tiene
    QByteArray pdf417;   // los bytes tal cual (página 1252)
};
QList<CodigosPagina> codigosImpresos(const QString& pdf);

}  // namespace prueba
