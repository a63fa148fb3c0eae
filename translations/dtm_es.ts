<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<!-- A control's caption is translated only where the suite's Spanish dictionary
     gives a text; the other captions keep their Portuguese text. Messages and
     status texts are translated in full. -->
<context>
    <name>dtm</name>
    <message>
        <source>Âng. Mínimo</source>
        <translation>Áng. Mínimo</translation>
    </message>
    <message>
        <source>ÁREAS DE EXCLUSAO</source>
        <translation>ÁREAS DE EXCLUCIÓN</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Terminar</translation>
    </message>
    <message>
        <source>Cancelar o Processo</source>
        <translation>Terminar el Proceso</translation>
    </message>
    <message>
        <source>Coordenadas Cadastradas</source>
        <translation>Coordenadas Catastradas</translation>
    </message>
    <message>
        <source>Cor</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Cotar Curvas Mestras</source>
        <translation>Cotar Curvas Directoras</translation>
    </message>
    <message>
        <source>Curvas Auxiliares</source>
        <translation>Curvas Intermedias</translation>
    </message>
    <message>
        <source>CURVAS DE NÍVEL</source>
        <translation>CURVAS DE NIVEL</translation>
    </message>
    <message>
        <source>Curvas Mestras</source>
        <translation>Curvas Directoras</translation>
    </message>
    <message>
        <source>Curvas_Auxiliares</source>
        <translation>Curvas_Intermedias</translation>
    </message>
    <message>
        <source>Curvas_Mestras</source>
        <translation>Curvas_Directoras</translation>
    </message>
    <message>
        <source>Deseja cancelar o cálculo das curvas ?</source>
        <translation>Desea terminar el cálculo de las curvas?</translation>
    </message>
    <message>
        <source>Desenhar Triangulação</source>
        <translation>Diseñar triangulación</translation>
    </message>
    <message>
        <source>do Texto</source>
        <translation>del Texto</translation>
    </message>
    <message>
        <source>Eliminar Triangulação nas Bordas</source>
        <translation>Eliminar triangulación en los bordes</translation>
    </message>
    <message>
        <source>Grau de Suavização (1 a 6):</source>
        <translation>Grado de Suavización</translation>
    </message>
    <message>
        <source>Irradiações</source>
        <translation>Radiaciones</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Nivel</translation>
    </message>
    <message>
        <source>Layers de Áreas de Exclusão</source>
        <translation>Niveles de Áreas de Exclusión</translation>
    </message>
    <message>
        <source>Layers de Linha Obrigatória</source>
        <translation>Niveles de Línea Obligatoria</translation>
    </message>
    <message>
        <source>LIMITE DAS CURVAS</source>
        <translation>LIMITE DE LAS CURVAS</translation>
    </message>
    <message>
        <source>LINHAS DE QUEBRA</source>
        <translation>LÍNEA DE QUIEBRA</translation>
    </message>
    <message>
        <source>LINHAS OBRIGATÓRIAS</source>
        <translation>LÍNEAS OBLIGATORIAS</translation>
    </message>
    <message>
        <source>Não Triangular  Cota = 0.00</source>
        <translation>No Triangular Cota = 0.00</translation>
    </message>
    <message>
        <source>Nenhum layer a processar.</source>
        <translation>Ningún nivel a procesar.</translation>
    </message>
    <message>
        <source>Num. Pontos:</source>
        <translation>Núm. Puntos:</translation>
    </message>
    <message>
        <source>Polilinha</source>
        <translation>Polilínea</translation>
    </message>
    <message>
        <source>PROCESSAR</source>
        <translation>PROCESAR</translation>
    </message>
    <message>
        <source>Qtde:</source>
        <translation>Ctd.</translation>
    </message>
    <message>
        <source>Qtde: %s</source>
        <translation>Ctd:%s</translation>
    </message>
    <message>
        <source>Segmentos das Curvas</source>
        <translation>segmentos de las Curvas</translation>
    </message>
    <message>
        <source>Sem Limite</source>
        <translation>Sin Límite</translation>
    </message>
    <message>
        <source>Spline com Pontos de Controle</source>
        <translation>Spline con Puntos de Control</translation>
    </message>
    <message>
        <source>Spline com Pontos de Passagem</source>
        <translation>Spline con Puntos de Pasaje</translation>
    </message>
    <message>
        <source>Tamanho:</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Triangulacao</source>
        <translation>Triangulación</translation>
    </message>
    <message>
        <source>Triangulação</source>
        <translation>Triangulación</translation>
    </message>
    <message>
        <source>Calcular</source>
        <translation>Calcular</translation>
    </message>
    <message>
        <source>Intervalo</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Curvas 3D</source>
        <translation>Curvas 3D</translation>
    </message>
    <message>
        <source>Escala= 1/</source>
        <translation>Escala= 1/</translation>
    </message>
    <message>
        <source>Escala 1/%s</source>
        <translation>Escala 1/%s</translation>
    </message>
    <message>
        <source>Dist. Máxima:</source>
        <translation>Dist. Máxima:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Poligonal</source>
        <translation>Poligonal</translation>
    </message>
    <message>
        <source>Arquivos XYZ do Lundero</source>
        <translation>Arquivos XYZ do Lundero</translation>
    </message>
    <message>
        <source>Arquivo de Modelo Digital do Terreno (*.mdt)</source>
        <translation>Arquivo de Modelo Digital do Terreno (*.mdt)</translation>
    </message>
    <message>
        <source>Arquivos TXT</source>
        <translation>Arquivos TXT</translation>
    </message>
    <message>
        <source>Colunas:</source>
        <translation>Columnas:</translation>
    </message>
    <message>
        <source>Padrão</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>P número do ponto, E leste, N norte, Z cota, D descrição; uma primeira linha de títulos é pulada. Padrão: e n z nos três primeiros campos.</source>
        <translation>P número del punto, E este, N norte, Z cota, D descripción; una primera línea de títulos se salta. Predeterminado: e n z en los tres primeros campos.</translation>
    </message>
    <message>
        <source>Arquivos TXT e CSV</source>
        <translation>Archivos TXT y CSV</translation>
    </message>
    <message>
        <source>CÁLCULO DE CURVAS DE NÍVEL</source>
        <translation>CÁLCULO DE CURVAS DE NÍVEL</translation>
    </message>
    <message>
        <source>Modelo Digital</source>
        <translation>Modelo Digital</translation>
    </message>
    <message>
        <source>Simplificar Curvas</source>
        <translation>Simplificar Curvas</translation>
    </message>
    <message>
        <source>Simplificar Curvas Grau de Simplificação</source>
        <translation>Simplificar Curvas Grau de Simplificação</translation>
    </message>
    <message>
        <source>Com Limite</source>
        <translation>Com Limite</translation>
    </message>
    <message>
        <source>Desenhar Modelo Digital e Curvas no CAD</source>
        <translation>Desenhar Modelo Digital e Curvas no CAD</translation>
    </message>
    <message>
        <source>Exportar Modelo Digital para Arquivo</source>
        <translation>Exportar Modelo Digital para Arquivo</translation>
    </message>
    <message>
        <source>Não desenhar Modelo Digital</source>
        <translation>Não desenhar Modelo Digital</translation>
    </message>
    <message>
        <source>Desenhar Numero dos Triangulos</source>
        <translation>Desenhar Numero dos Triangulos</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Visualizar</source>
        <translation>Visualizar</translation>
    </message>
    <message>
        <source>Histórico de Atualizações</source>
        <translation>Histórico de Atualizações</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Qtde: 0</source>
        <translation>Qtde: 0</translation>
    </message>
    <message>
        <source>Qtde: </source>
        <translation>Qtde: </translation>
    </message>
    <message>
        <source>Calculando Triangulação . . .</source>
        <translation>Calculando Triangulación . . .</translation>
    </message>
    <message>
        <source>Classificando Triângulos . . .</source>
        <translation>Clasificando Triángulos . . .</translation>
    </message>
    <message>
        <source>Filtrando Triangulação . . .</source>
        <translation>Filtrando Triangulación . . .</translation>
    </message>
    <message>
        <source>Desenhando Triangulação . . .</source>
        <translation>Dibujando Triangulación . . .</translation>
    </message>
    <message>
        <source>Classificando Modelo Digital . . .</source>
        <translation>Clasificando Modelo Digital . . .</translation>
    </message>
    <message>
        <source>Desenhando Curvas de Nível . . .</source>
        <translation>Dibujando Curvas de Nivel . . .</translation>
    </message>
    <message>
        <source>Exportando Modelo Digital . . .</source>
        <translation>Exportando Modelo Digital . . .</translation>
    </message>
    <message>
        <source>O número máximo de curvas de nível foi excedido. Não será possível desenhar as curvas de nível.</source>
        <translation>Se ha excedido el número máximo de curvas de nivel. No será posible dibujar las curvas de nivel.</translation>
    </message>
    <message>
        <source>Triangulação não pode ser realizada com valores de coordenadas muito altos.</source>
        <translation>La triangulación no puede realizarse con valores de coordenadas muy altos.</translation>
    </message>
    <message>
        <source>Falta espaço para incluir ponto!!!</source>
        <translation>¡¡¡Falta espacio para incluir el punto!!!</translation>
    </message>
    <message>
        <source>Cálculo de Curvas de Nível V.%1- Sistema Lundero</source>
        <translation>Cálculo de Curvas de Nível V.%1- Sistema Lundero</translation>
    </message>
    <message>
        <source>Arquivo de ajuda não encontrado: %1</source>
        <translation>Archivo de ayuda no encontrado: %1</translation>
    </message>
    <message>
        <source>Nenhum programa deste computador abre o arquivo de ajuda %1.</source>
        <translation>Ningún programa de esta computadora abre el archivo de ayuda %1.</translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Nenhum triângulo restou na superfície depois de eliminados os de lado maior que &quot;Dist. Máxima:&quot; (%s) e os das bordas.</source>
        <translation>No quedó ningún triángulo en la superficie después de eliminar los de lado mayor que &quot;Dist. Máxima:&quot; (%s) y los de los bordes.</translation>
    </message>
    <message>
        <source>Os pontos estão todos alinhados ou coincidem: não formam nenhum triângulo, e não há superfície para as curvas de nível.</source>
        <translation>Los puntos están todos alineados o coinciden: no forman ningún triángulo, y no hay superficie para las curvas de nivel.</translation>
    </message>
    <message>
        <source>Leitura dos pontos cancelada.</source>
        <translation>Lectura de los puntos cancelada.</translation>
    </message>
    <message>
        <source>Nenhum triângulo da superfície fica dentro do limite das curvas (%s).</source>
        <translation>Ningún triángulo de la superficie queda dentro del límite de las curvas (%s).</translation>
    </message>
    <message>
        <source>As áreas de exclusão (%s) cobrem toda a superfície.</source>
        <translation>Las áreas de exclusión (%s) cubren toda la superficie.</translation>
    </message>
    <message>
        <source>Existem %s pontos de coordenadas X e Y iguais e com cotas diferentes.</source>
        <translation>Existen %s puntos de coordenadas X e Y iguales y con cotas diferentes.</translation>
    </message>
    <message>
        <source>Verifique se existem linhas obrigatórias 3D sobre os pontos lundero com cotas diferentes do ponto, ou pontos duplicados com cotas diferentes, ou ainda pontos 3D com cota diferente do ponto Lundero.</source>
        <translation>Verifique si existen líneas obligatorias 3D sobre los puntos lundero con cotas diferentes del punto, o puntos duplicados con cotas diferentes, o incluso puntos 3D con cota diferente del punto Lundero.</translation>
    </message>
    <message>
        <source>Deseja continuar o cálculo das curvas?</source>
        <translation>¿Desea continuar el cálculo de las curvas?</translation>
    </message>
    <message>
        <source>O programa usará somente um ponto em cada coordenada de maneira aleatória.</source>
        <translation>El programa usará solamente un punto en cada coordenada de manera aleatoria.</translation>
    </message>
    <message>
        <source>%s não tem nenhum triângulo.</source>
        <translation>%s no tiene ningún triángulo.</translation>
    </message>
    <message>
        <source>Nenhum ponto foi encontrado em %s.</source>
        <translation>No se encontró ningún punto en %s.</translation>
    </message>
    <message>
        <source>Nenhum registro dos tipos escolhidos foi encontrado nos arquivos de pontos: dtm.dat não foi alterado.</source>
        <translation>No se encontró ningún registro de los tipos elegidos en los archivos de puntos: dtm.dat no fue modificado.</translation>
    </message>
    <message>
        <source>Linhas obrigatórias deixadas de fora: a partir de %s pontos; marque LINHAS OBRIGATÓRIAS para mantê-las.</source>
        <translation>Líneas obligatorias dejadas fuera: a partir de %s puntos; marque LÍNEAS OBLIGATORIAS para mantenerlas.</translation>
    </message>
    <message>
        <source>Linhas obrigatórias deixadas de fora: a partir de %s pontos; use --linhas-obrigatorias para mantê-las.</source>
        <translation>Líneas obligatorias dejadas fuera: a partir de %s puntos; use --linhas-obrigatorias para mantenerlas.</translation>
    </message>
    <message>
        <source>1 vértice de linha movido até o ponto mais próximo (%s m, em E %s, N %s)</source>
        <translation>1 vértice de línea movido hasta el punto más cercano (%s m, en E %s, N %s)</translation>
    </message>
    <message>
        <source>%s vértices de linhas movidos até o ponto mais próximo (o maior deslocamento, %s m, em E %s, N %s)</source>
        <translation>%s vértices de líneas movidos hasta el punto más cercano (el mayor desplazamiento, %s m, en E %s, N %s)</translation>
    </message>
    <message>
        <source>1 segmento de linha obrigatória não pôde ser forçado na superfície</source>
        <translation>1 segmento de línea obligatoria no pudo ser forzado en la superficie</translation>
    </message>
    <message>
        <source>%s segmentos de linhas obrigatórias não puderam ser forçados na superfície</source>
        <translation>%s segmentos de líneas obligatorias no pudieron ser forzados en la superficie</translation>
    </message>
</context>
</TS>
