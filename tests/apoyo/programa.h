#pragma once
// El programa mismo, como otro proceso, con una orden sin ventana: así se prueba "desde afuera".
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace prueba {

class Entorno;

struct Corrida {
    int codigo = -1;  // -1: no terminó normalmente
    QString salida, error;
};

// Lo arranca con el perfil del entorno y la carpeta de aplicación dada (la del armado si se omite:
// una orden que escribe en la carpeta de aplicación, como la importación, necesita una propia).
// "temporal" es su TMPDIR; "enElHijo" corre en el proceso hijo antes del programa (límites, otro usuario);
// "ejecutable", otro programa que el del armado (una prueba que se llama a sí misma).
struct OpcionesPrograma {
    QString carpetaAplicacion;
    QString temporal;
    std::function<void()> enElHijo;
    QString ejecutable;
};
void iniciarPrograma(QProcess& p, const Entorno& e, const QStringList& args, const OpcionesPrograma& o = {});
Corrida correrPrograma(const Entorno& e, const QStringList& args, const OpcionesPrograma& o = {});

}  // namespace prueba
