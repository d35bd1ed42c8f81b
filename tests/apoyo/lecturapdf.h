#pragma once
// Leer lo que el programa imprimió como lo lee el organismo: el texto con pdftotext y los códigos con
// ZXingReader sobre la página rasterizada a 200 ppp en grises.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace prueba {

// Ruta del programa en el PATH; vacía si no está.
QString programa(const char* nombre);
// Corre el programa y devuelve su salida estándar.
QByteArray correr(const QString& programa, const QStringList& argumentos);
// Texto del PDF con su disposición, en UTF-8.
QString textoPDF(const QString& pdf);
// Una página (desde 1) a 200 ppp en grises como PNG en la carpeta; devuelve la ruta.
QString rasterizar(const QString& pdf, const QString& carpeta, int pagina = 1);
// Los bytes del código del formato pedido ("Code128", "PDF417") leídos de la imagen, sin achicarla.
QByteArray leerCodigo(const QString& png, const QString& formato);

}  // namespace prueba

// Sin las herramientas de lectura, la prueba se salta con el paquete que falta.
#define REQUIERE(nombre, paquete)                                                                           \
    if (prueba::programa(nombre).isEmpty())                                                                 \
        QSKIP(qPrintable(QStringLiteral("falta %1 (paquete %2): sin él no se puede leer lo que se imprimió") \
                             .arg(QLatin1String(nombre), QLatin1String(paquete))))
